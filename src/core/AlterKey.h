#pragma once
// An alternate key of an entity: a named, ordered set of its attributes (its items, in
// the model's alternate key item list). A relationship may migrate it (key type 2).

#include <cstdint>
#include <string>

#include "core/Base.h"
#include "core/fields/DescribedKind.h"

class TAlterKey : public TDescribed<TAlterKey, TBase> {
 public:
  using TDescribed::TDescribed;

  std::int32_t EntityId = 0;
  // Physical (constraint) name.
  std::string AlterKeyName;
  // Position among the entity's alternate keys (XML file only).
  std::int32_t Ordinal = 0;
  std::string Description;
  std::string Notes;

  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TAlterKey>& Fields();

  std::string GetPhysicalName() const override { return AlterKeyName; }
  const char* XmlTag() const override { return "ALTERKEY"; }
  std::string GetInterfaceName() const override { return "IAlterKey"; }

 protected:
  void DefineMembers() override;
};
