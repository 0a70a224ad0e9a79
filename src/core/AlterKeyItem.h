#pragma once
// One column of an alternate key.

#include <cstdint>

#include "core/Base.h"
#include "core/fields/DescribedKind.h"

class TAlterKeyItem : public TDescribed<TAlterKeyItem, TBase> {
 public:
  using TDescribed::TDescribed;

  std::int32_t AlterKeyId = 0;
  std::int32_t AttributeId = 0;
  std::int32_t Ordinal = 0;
  bool Descending = false;

  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TAlterKeyItem>& Fields();

  const char* XmlTag() const override { return "ALTERKEYITEM"; }
  std::string GetInterfaceName() const override { return "IAlterKeyItem"; }

 protected:
  void DefineMembers() override;
};
