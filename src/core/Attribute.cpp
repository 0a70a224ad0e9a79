#include "core/Attribute.h"

#include <algorithm>

#include "core/tools.h"
#include "script/kvao/KVAO.h"

namespace {

std::string PackIds(const std::vector<std::int32_t>& ids) {
  std::string text;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i) text += ',';
    text += std::to_string(ids[i]);
  }
  return text;
}

// Entries that are not integers are skipped.
std::vector<std::int32_t> UnpackIds(const std::string& text) {
  std::vector<std::int32_t> ids;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    long long value = 0;
    if (TryStrToInt(std::string_view(text).substr(start, comma - start), value))
      ids.push_back(static_cast<std::int32_t>(value));
    start = comma + 1;
  }
  return ids;
}

}  // namespace

void TAttribute::Assign(const TBase& source) {
  TBase::Assign(source);
  const auto* s = dynamic_cast<const TAttribute*>(&source);
  if (!s) return;
  PK = s->PK;
  ForcedPK = s->ForcedPK;
  EntityId = s->EntityId;
  DataTypeId = s->DataTypeId;
  DictTypeId = s->DictTypeId;
  AttrFkId = s->AttrFkId;
  RelationFkId = s->RelationFkId;
  EntityFkId = s->EntityFkId;
  AttrFkIds = s->AttrFkIds;
  RelationFkIds = s->RelationFkIds;
  EntityFkIds = s->EntityFkIds;
  Length = s->Length;
  Decimal = s->Decimal;
  NotNull = s->NotNull;
  Unique = s->Unique;
  UniqueConstraint = s->UniqueConstraint;
  RoleName = s->RoleName;
  ColName = s->ColName;
  Default = s->Default;
  OverrideDefault = s->OverrideDefault;
  DefaultConstraint = s->DefaultConstraint;
  Check = s->Check;
  OverrideCheck = s->OverrideCheck;
  CheckConstraint = s->CheckConstraint;
  IdDefault = s->IdDefault;
  IdCheck = s->IdCheck;
  Def = s->Def;
  Def2 = s->Def2;
  Def3 = s->Def3;
  UserDataType = s->UserDataType;
  UserDef = s->UserDef;
  Description = s->Description;
  Notes = s->Notes;
  Migrated = s->Migrated;
  Flag1 = s->Flag1;
  Flag2 = s->Flag2;
  Flag3 = s->Flag3;
  AttrFkIdsText = s->AttrFkIdsText;
  RelationFkIdsText = s->RelationFkIdsText;
  EntityFkIdsText = s->EntityFkIdsText;
  // A copy synchronises like its original.
  Snapshot = s->Snapshot;
}

bool TAttribute::SameAs(const TBase& other) const {
  const auto* o = dynamic_cast<const TAttribute*>(&other);
  return o && TBase::SameAs(other) && PK == o->PK && ForcedPK == o->ForcedPK &&
         EntityId == o->EntityId && DataTypeId == o->DataTypeId && DictTypeId == o->DictTypeId &&
         AttrFkId == o->AttrFkId && RelationFkId == o->RelationFkId &&
         EntityFkId == o->EntityFkId && AttrFkIds == o->AttrFkIds &&
         RelationFkIds == o->RelationFkIds && EntityFkIds == o->EntityFkIds &&
         Length == o->Length && Decimal == o->Decimal && NotNull == o->NotNull &&
         Unique == o->Unique && UniqueConstraint == o->UniqueConstraint &&
         RoleName == o->RoleName && ColName == o->ColName && Default == o->Default &&
         OverrideDefault == o->OverrideDefault && DefaultConstraint == o->DefaultConstraint &&
         Check == o->Check && OverrideCheck == o->OverrideCheck &&
         CheckConstraint == o->CheckConstraint && IdDefault == o->IdDefault &&
         IdCheck == o->IdCheck && Def == o->Def && Def2 == o->Def2 && Def3 == o->Def3 &&
         UserDataType == o->UserDataType && UserDef == o->UserDef &&
         Description == o->Description && Notes == o->Notes && Migrated == o->Migrated &&
         Flag1 == o->Flag1 && Flag2 == o->Flag2 && Flag3 == o->Flag3;
}

bool TAttribute::SameName(const TBase& a, const TBase& b) const {
  const auto* x = dynamic_cast<const TAttribute*>(&a);
  const auto* y = dynamic_cast<const TAttribute*>(&b);
  if (!x || !y) return TBase::SameName(a, b);
  return SameText(x->RoleOrName(), y->RoleOrName());
}

void TAttribute::AfterRead() {
  AttrFkIds = UnpackIds(AttrFkIdsText);
  RelationFkIds = UnpackIds(RelationFkIdsText);
  EntityFkIds = UnpackIds(EntityFkIdsText);
  // The lists are parallel: a damaged text must not leave them of different lengths.
  std::size_t n = std::min({AttrFkIds.size(), RelationFkIds.size(), EntityFkIds.size()});
  AttrFkIds.resize(n);
  RelationFkIds.resize(n);
  EntityFkIds.resize(n);
}

void TAttribute::BeforeWrite() {
  AttrFkIdsText = PackIds(AttrFkIds);
  RelationFkIdsText = PackIds(RelationFkIds);
  EntityFkIdsText = PackIds(EntityFkIds);
}

std::string TAttribute::RoleOrName() const { return Trim(RoleName).empty() ? Name : RoleName; }

std::string TAttribute::RoleQualifiedName() const {
  return Trim(RoleName).empty() ? Name : RoleName + "." + Name;
}

void TAttribute::SetForcedPK(bool value) {
  ForcedPK = value;
  if (value) PK = true;
}

void TAttribute::ClearKeyAndSources() {
  SetPK(false);
  SetFirstSource({});
  AttrFkIds.clear();
  RelationFkIds.clear();
  EntityFkIds.clear();
}

void TAttribute::SetFirstSource(const TFkSource& s) {
  AttrFkId = s.AttrId;
  RelationFkId = s.RelationId;
  EntityFkId = s.EntityId;
}

TFkSource TAttribute::FurtherSource(int index) const {
  auto i = static_cast<std::size_t>(index);
  return {AttrFkIds[i], RelationFkIds[i], EntityFkIds[i]};
}

std::vector<TFkSource> TAttribute::Sources() const {
  std::vector<TFkSource> all;
  if (AttrFkId != 0) all.push_back(FirstSource());
  for (int i = 0; i < CountFurtherSources(); ++i) all.push_back(FurtherSource(i));
  return all;
}

void TAttribute::AddSource(const TFkSource& s) {
  if (AttrFkId == 0) {
    SetFirstSource(s);
    return;
  }
  for (int i = 0; i < CountFurtherSources(); ++i)
    if (FurtherSource(i) == s) return;
  AttrFkIds.push_back(s.AttrId);
  RelationFkIds.push_back(s.RelationId);
  EntityFkIds.push_back(s.EntityId);
}

void TAttribute::RemoveFurtherAt(std::size_t index) {
  AttrFkIds.erase(AttrFkIds.begin() + static_cast<std::ptrdiff_t>(index));
  RelationFkIds.erase(RelationFkIds.begin() + static_cast<std::ptrdiff_t>(index));
  EntityFkIds.erase(EntityFkIds.begin() + static_cast<std::ptrdiff_t>(index));
}

void TAttribute::RemoveSource(const TFkSource& s) {
  for (std::size_t i = AttrFkIds.size(); i-- > 0;)
    if (FurtherSource(static_cast<int>(i)) == s) RemoveFurtherAt(i);
  if (AttrFkId != 0 && FirstSource() == s) {
    if (AttrFkIds.empty()) {
      SetFirstSource({});
    } else {
      SetFirstSource(FurtherSource(0));
      RemoveFurtherAt(0);
    }
  }
}

bool TAttribute::HasSource(const TFkSource& s) const {
  if (AttrFkId != 0 && FirstSource() == s) return true;
  for (int i = 0; i < CountFurtherSources(); ++i)
    if (FurtherSource(i) == s) return true;
  return false;
}

bool TAttribute::ComesFromRelationship(std::int32_t relationId) const {
  if (AttrFkId != 0 && RelationFkId == relationId) return true;
  return std::find(RelationFkIds.begin(), RelationFkIds.end(), relationId) != RelationFkIds.end();
}

std::int32_t TAttribute::SourceFieldAt(const char* function, int index, std::int32_t first,
                                       const std::vector<std::int32_t>& further) const {
  int maxIndex = static_cast<int>(further.size());
  if (index < 0 || index > maxIndex)
    throw KVAO_Exception(
        std::string("Parameter of function ") + function +
            " is out of range, \rcurrent value is %d, maximal possible value is %d",
        index, maxIndex);
  return index == 0 ? first : further[static_cast<std::size_t>(index - 1)];
}

std::int32_t TAttribute::AttrFkIdAt(int index) const {
  return SourceFieldAt("AttrFkId", index, AttrFkId, AttrFkIds);
}

std::int32_t TAttribute::EntityFkIdAt(int index) const {
  return SourceFieldAt("EntityFkId", index, EntityFkId, EntityFkIds);
}

std::int32_t TAttribute::RelationFkIdAt(int index) const {
  return SourceFieldAt("RelationFkId", index, RelationFkId, RelationFkIds);
}

void TAttribute::TakeSnapshot() {
  Snapshot.ColName = ColName;
  Snapshot.Default = Default;
  Snapshot.Check = Check;
  Snapshot.CheckConstraint = CheckConstraint;
  Snapshot.DefaultConstraint = DefaultConstraint;
  Snapshot.UniqueConstraint = UniqueConstraint;
  Snapshot.Def = Def;
  Snapshot.Def2 = Def2;
  Snapshot.Def3 = Def3;
  Snapshot.IdCheck = IdCheck;
  Snapshot.IdDefault = IdDefault;
}
