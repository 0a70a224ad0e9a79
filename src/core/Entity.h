#pragma once
// An entity: one table of the model. Its attributes, indexes and keys live in the model's
// lists and carry the entity's ID; the entity keeps four caches of references to them that
// RebuildCaches refills and that are never stored.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Base.h"
#include "core/Point.h"
#include "core/fields/DescribedKind.h"
#include "core/tools.h"

class TAttribute;
class TRelace;

// A rectangle in diagram units.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool operator==(const TRect&) const = default;
};

class TEntity : public TDescribed<TEntity, TBase> {
 public:
  using TDescribed::TDescribed;

  std::string TableName;
  TPoint Position;
  bool Generate = true;
  TStrings Description;
  TStrings Notes;
  TStrings UserTrigger;
  TStrings Storage;
  // Child of at least one identifying relationship (recomputed by the synchronisation).
  bool Dependent = false;
  std::uint32_t Color = 0xFFFFFF;
  TPoint Correction;
  std::string PKConstraint;

  // Caches, not owned and not stored (RebuildCaches).
  // The entity's attributes in the order of the model's attribute list.
  std::vector<TAttribute*> CacheAttributes;
  // Attributes whose first foreign-key source names this entity as parent.
  std::vector<TAttribute*> CacheReferencingFks;
  // Relationships whose parent, and those whose child, is this entity (list order).
  std::vector<TRelace*> CacheOutgoing;
  std::vector<TRelace*> CacheIncoming;
  // The entity's box in the diagram shown last, set by the designer.
  TRect Box;

  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TEntity>& Fields();
  std::string GetPhysicalName() const override { return TableName; }
  const char* XmlTag() const override { return "ENTITY"; }
  std::string GetInterfaceName() const override { return "IEntity"; }

  void ClearCaches();

 protected:
  void DefineMembers() override;
};
