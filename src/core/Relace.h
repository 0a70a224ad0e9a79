#pragma once
// A relationship between a parent and a child entity. Identifying (type 0) and
// non-identifying (type 1) relationships migrate a key of the parent into the child as
// foreign-key attributes; informative ones (type 2) carry none.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Base.h"
#include "core/Point.h"
#include "core/fields/DescribedKind.h"

class TEntity;

// Relationship types.
constexpr std::uint8_t rtIdentifying = 0;
constexpr std::uint8_t rtNonIdentifying = 1;
constexpr std::uint8_t rtInformative = 2;

// Which key of the parent migrates.
constexpr std::uint8_t ktPrimaryKey = 0;
constexpr std::uint8_t ktUniqueAttribute = 1;
constexpr std::uint8_t ktAlternateKey = 2;

// Integrity rule codes.
constexpr std::uint8_t irNone = 0;
constexpr std::uint8_t irSetNull = 1;
constexpr std::uint8_t irRestrict = 2;
constexpr std::uint8_t irCascade = 3;
constexpr std::uint8_t irSetDefault = 4;

class TRelace : public TDescribed<TRelace, TBase> {
 public:
  using TDescribed::TDescribed;

  std::int32_t ParentEntityId = 0;
  std::int32_t ChildEntityId = 0;
  std::uint8_t Type = rtIdentifying;
  std::uint8_t KeyType = ktPrimaryKey;
  // Key type 1: the unique attribute; key type 2: the alternate key; else 0.
  std::int32_t AttributeKeyId = 0;
  std::string FKConstraint;
  // 0 mandatory, 1 optional.
  std::uint8_t PartialityParent = 0;
  std::uint8_t PartialityChild = 0;
  // Upper cardinality of the child side; -1 for many.
  std::int32_t CardinalityN = -1;
  std::uint32_t Color = 0;
  std::vector<TPoint> Points;
  TPoint Correction;
  bool Generate = true;
  std::uint8_t ParentUpdateIntegrity = irNone;
  std::uint8_t ParentDeleteIntegrity = irNone;
  std::uint8_t ParentInsertIntegrity = irNone;
  std::uint8_t ChildDeleteIntegrity = irNone;
  std::uint8_t ChildUpdateIntegrity = irNone;
  std::uint8_t ChildInsertIntegrity = irNone;
  // How the generator implements each rule: 0 the model's default, 1 declarative,
  // 2 trigger. Order: parent update restrict, cascade, set null, set default; parent
  // delete restrict, cascade, set null, set default; child insert restrict; child update
  // restrict.
  std::uint8_t DriParUpdRestrict = 0;
  std::uint8_t DriParUpdCascade = 0;
  std::uint8_t DriParUpdSetNull = 0;
  std::uint8_t DriParUpdSetDefault = 0;
  std::uint8_t DriParDelRestrict = 0;
  std::uint8_t DriParDelCascade = 0;
  std::uint8_t DriParDelSetNull = 0;
  std::uint8_t DriParDelSetDefault = 0;
  std::uint8_t DriChildInsRestrict = 0;
  std::uint8_t DriChildUpdRestrict = 0;
  std::string Description;
  std::string Notes;
  // A further text of the binary file, kept and copied.
  std::string FurtherText;
  // Cached by RebuildCaches, not owned.
  TEntity* Parent = nullptr;
  TEntity* Child = nullptr;

  // Types 0 and 1 carry a foreign key.
  bool Propagates() const { return Type == rtIdentifying || Type == rtNonIdentifying; }
  bool IsIdentifying() const { return Type == rtIdentifying; }

  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TRelace>& Fields();
  std::string GetPhysicalName() const override { return FKConstraint; }
  const char* XmlTag() const override { return "RELATION"; }
  std::string GetInterfaceName() const override { return "IRelation"; }

 protected:
  void DefineMembers() override;
};
