#pragma once
// A small database definition for model tests: a type list filled by the test, a default
// type, user editors, a visible name conversion (upper case, spaces to "_"), variables
// (switches among them) of the user definition and the definition as name/value maps, an
// optional template delimiter, and template lists of the four definition levels.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ModelDefinition.h"
#include "core/UserEdit.h"
#include "core/Variables.h"
#include "core/lists.h"
#include "core/tools.h"

class TFakeTypeList : public TListOf<TDataType> {
 public:
  using TListOf::TListOf;
  const char* ListClassName() const override { return "TList_typ"; }
};

class TFakeModelDefinition : public IModelDefinition {
 public:
  std::int32_t Id = 1;
  std::string DefinitionName = "Fake";
  std::int32_t DefaultType = 0;
  TFakeTypeList Types{nullptr};
  std::vector<std::unique_ptr<TUserEdit>> Editors;
  std::string ForeignKeyName;
  // Variables, switch values ("1", "0", "-1", ...) among them, of the user definition and
  // the definition.
  TListVars UserSwitches;
  TListVars DefinitionSwitches;
  bool HasUserDefinition = true;
  std::optional<char> Delimiter;
  // Levels 0 to 3.
  TTemplateList LevelTemplates[4] = {TTemplateList{nullptr}, TTemplateList{nullptr},
                                     TTemplateList{nullptr}, TTemplateList{nullptr}};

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
  std::string Name() const override { return DefinitionName; }
  TListVars& Variables() override { return DefinitionSwitches; }
  TListVars* UserDefinitionVariables() override {
    return HasUserDefinition ? &UserSwitches : nullptr;
  }
  std::optional<char> TemplateDelimiter() const override { return Delimiter; }
  TListOf<TDataType>& DataTypes() override { return Types; }
  std::int32_t DefaultTypeId() const override { return DefaultType; }
  std::string ConvertName(TNameKind, const std::string& name) const override {
    return ReplaceAll(UpperCase(name), " ", "_");
  }
  std::string DefaultForeignKeyName() const override { return ForeignKeyName; }
  bool Switch(const std::string& name, TListVars* modelVariables) override {
    for (TListVars* vars : {modelVariables, &UserSwitches, &DefinitionSwitches})
      if (vars)
        if (const TVariable* v = vars->Find(name)) return IsTrue(v->Value);
    return false;
  }
  bool DefinitionSwitch(const std::string& name) override {
    const TVariable* v = DefinitionSwitches.Find(name);
    return v && IsTrue(v->Value);
  }
  const TTemplateList* Templates(int level) const override {
    return level >= 0 && level < 4 ? &LevelTemplates[level] : nullptr;
  }
  static bool IsTrue(const std::string& value) {
    long long n = 0;
    return TryStrToInt(value, n) && n != 0;
  }
  std::vector<const TUserEdit*> UserEditors() const override {
    std::vector<const TUserEdit*> all;
    for (const auto& e : Editors) all.push_back(e.get());
    return all;
  }
};
