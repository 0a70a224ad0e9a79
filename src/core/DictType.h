#pragma once
// A user-defined type (domain) of the model: a named, reusable combination of a data type
// of the database definition with length, scale, default, check and definition texts.

#include <cstdint>
#include <string>

#include "core/Base.h"
#include "core/fields/DescribedKind.h"

class TDictType : public TDescribed<TDictType, TBase> {
 public:
  using TDescribed::TDescribed;

  // Physical (domain) name.
  std::string DictName;
  std::int32_t DataTypeId = 0;
  std::int32_t Length = 0;
  std::int32_t Decimal = 0;
  std::string Default;
  std::string Check;
  // Dictionary references of older files.
  std::int32_t IdCheck = 0;
  std::int32_t IdDefault = 0;
  std::string Def;
  std::string Def2;
  std::string Def3;
  std::string UserDataType;
  std::string Description;
  std::string Notes;

  // False when the name is blank.
  bool IsValid() const override;
  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TDictType>& Fields();
  std::string GetPhysicalName() const override { return DictName; }
  const char* XmlTag() const override { return "DICTTYPE"; }
  std::string GetInterfaceName() const override { return "IDictType"; }

 protected:
  void DefineMembers() override;
};
