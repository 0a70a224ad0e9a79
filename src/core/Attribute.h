#pragma once
// An attribute: one column of an entity. All attributes of a model live in one list and
// carry their entity's ID. A foreign-key attribute names its sources: triples of parent
// attribute, relationship and parent entity; the first source has fields of its own, the
// further ones (one column serving several relationships) are kept in three parallel lists.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Base.h"
#include "core/fields/DescribedKind.h"

// One foreign-key source.
struct TFkSource {
  std::int32_t AttrId = 0;
  std::int32_t RelationId = 0;
  std::int32_t EntityId = 0;
  bool operator==(const TFkSource&) const = default;
};

// Values of an attribute at the last synchronisation; the synchronisation compares
// against them to tell whether a foreign key was customised.
struct TAttributeSnapshot {
  std::string ColName;
  std::string Default;
  std::string Check;
  std::string CheckConstraint;
  std::string DefaultConstraint;
  std::string UniqueConstraint;
  std::string Def;
  std::string Def2;
  std::string Def3;
  std::int32_t IdCheck = 0;
  std::int32_t IdDefault = 0;
};

class TAttribute : public TDescribed<TAttribute, TBase> {
 public:
  using TDescribed::TDescribed;

  // Effective key membership; change it through SetPK and SetForcedPK.
  bool PK = false;
  bool ForcedPK = false;
  std::int32_t EntityId = 0;
  std::int32_t DataTypeId = 0;
  std::int32_t DictTypeId = 0;
  // The first foreign-key source; all 0 when none.
  std::int32_t AttrFkId = 0;
  std::int32_t RelationFkId = 0;
  std::int32_t EntityFkId = 0;
  // Further sources, parallel lists.
  std::vector<std::int32_t> AttrFkIds;
  std::vector<std::int32_t> RelationFkIds;
  std::vector<std::int32_t> EntityFkIds;
  std::int32_t Length = 0;
  std::int32_t Decimal = 0;
  bool NotNull = false;
  bool Unique = false;
  std::string UniqueConstraint;
  std::string RoleName;
  std::string ColName;
  std::string Default;
  bool OverrideDefault = false;
  std::string DefaultConstraint;
  std::string Check;
  bool OverrideCheck = false;
  std::string CheckConstraint;
  std::int32_t IdDefault = 0;
  std::int32_t IdCheck = 0;
  std::string Def;
  std::string Def2;
  std::string Def3;
  std::string UserDataType;
  std::string UserDef;
  std::string Description;
  std::string Notes;
  // Created by foreign-key propagation; deleted when it loses its last source.
  bool Migrated = false;
  // Flags of the binary file that no operation of the model depends on.
  bool Flag1 = false;
  bool Flag2 = false;
  bool Flag3 = false;
  // The further sources packed as comma-separated identifiers (binary file).
  std::string AttrFkIdsText;
  std::string RelationFkIdsText;
  std::string EntityFkIdsText;
  // Not stored.
  TAttributeSnapshot Snapshot;

  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TAttribute>& Fields();
  // The described fields and the synchronisation snapshot.
  void Assign(const TBase& source) override;
  std::string GetPhysicalName() const override { return ColName; }
  const char* XmlTag() const override { return "ATTRIBUTE"; }
  std::string GetInterfaceName() const override { return "IAttribute"; }
  // Attributes compare their RoleOrName.
  bool SameName(const TBase& a, const TBase& b) const override;
  // Rebuilds the further-source lists from the packed texts.
  void AfterRead() override;
  // Packs the further-source lists into the texts.
  void BeforeWrite() override;

  bool IsForeignKey() const { return AttrFkId != 0 || !AttrFkIds.empty(); }
  // The number of sources.
  int CountFk() const { return static_cast<int>(AttrFkIds.size()) + (AttrFkId != 0 ? 1 : 0); }
  std::string RoleOrName() const;
  // "Role.Name", or the name without a role.
  std::string RoleQualifiedName() const;

  // PK := true while ForcedPK is set, else the value.
  void SetPK(bool value) { PK = ForcedPK || value; }
  void SetForcedPK(bool value);
  void ClearKeyAndSources();

  TFkSource FirstSource() const { return {AttrFkId, RelationFkId, EntityFkId}; }
  void SetFirstSource(const TFkSource& s);
  int CountFurtherSources() const { return static_cast<int>(AttrFkIds.size()); }
  TFkSource FurtherSource(int index) const;
  // All sources, the first one first.
  std::vector<TFkSource> Sources() const;
  // The first source when there is none yet, else appended unless already present.
  void AddSource(const TFkSource& s);
  // Removes every equal further source; a removed first source is replaced by the first
  // further source, if any.
  void RemoveSource(const TFkSource& s);
  // Removes the further source at an index (0 .. CountFurtherSources() - 1) only.
  void DeleteFurtherSource(int index) { RemoveFurtherAt(static_cast<std::size_t>(index)); }
  bool HasSource(const TFkSource& s) const;
  bool ComesFromRelationship(std::int32_t relationId) const;

  // Script access by index: 0 the first source, 1..n the further ones. Raises
  // KVAO_Exception "Parameter of function AttrFkId is out of range, ..." past the end.
  std::int32_t AttrFkIdAt(int index) const;
  std::int32_t EntityFkIdAt(int index) const;
  std::int32_t RelationFkIdAt(int index) const;

  void TakeSnapshot();

 private:
  void RemoveFurtherAt(std::size_t index);
  std::int32_t SourceFieldAt(const char* function, int index, std::int32_t first,
                             const std::vector<std::int32_t>& further) const;

 protected:
  void DefineMembers() override;
};
