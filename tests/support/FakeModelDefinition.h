#pragma once
// A small database definition for model tests: a type list filled by the test, a default
// type, user editors and a visible name conversion (upper case, spaces to "_").

#include <memory>
#include <string>
#include <vector>

#include "core/ModelDefinition.h"
#include "core/UserEdit.h"
#include "core/tools.h"

class TFakeTypeList : public TListOf<TDataType> {
 public:
  using TListOf::TListOf;
  const char* ListClassName() const override { return "TList_typ"; }
};

class TFakeModelDefinition : public IModelDefinition {
 public:
  std::int32_t Id = 1;
  std::int32_t DefaultType = 0;
  TFakeTypeList Types{nullptr};
  std::vector<std::unique_ptr<TUserEdit>> Editors;

  // Appends a type; limits default to 1..255 for length and 0..30 for scale.
  TDataType* AddType(const std::string& name, const std::string& physical, bool isLength = false,
                     bool isDecimal = false) {
    TDataType* t = Types.AddNew();
    t->Name = name;
    t->PhysicalName = physical;
    t->IsLength = isLength;
    t->IsDecimal = isDecimal;
    t->MinLength = 1;
    t->MaxLength = 255;
    t->DefaultLength = 10;
    t->MinDecimal = 0;
    t->MaxDecimal = 30;
    t->DefaultDecimal = 0;
    return t;
  }

  TUserEdit* AddEditor(const std::string& name, std::uint8_t level, std::uint8_t type,
                       const std::string& def) {
    Editors.push_back(std::make_unique<TUserEdit>(nullptr));
    TUserEdit* e = Editors.back().get();
    e->Name = name;
    e->Level = level;
    e->Type = type;
    e->Default = def;
    return e;
  }

  std::int32_t DefinitionId() const override { return Id; }
  TListOf<TDataType>& DataTypes() override { return Types; }
  std::int32_t DefaultTypeId() const override { return DefaultType; }
  std::string ConvertName(TNameKind, const std::string& name) const override {
    return ReplaceAll(UpperCase(name), " ", "_");
  }
  std::vector<const TUserEdit*> UserEditors() const override {
    std::vector<const TUserEdit*> all;
    for (const auto& e : Editors) all.push_back(e.get());
    return all;
  }
};
