/*
 * Describes how an attribute is stored and published, and keeps its foreign-key sources
 * consistent. Fields builds the table of XML tags, binary numbers and script members that the
 * generic reading, writing and comparing code works from. AfterRead and BeforeWrite convert the
 * three further-source lists to and from comma-separated texts, because the binary file stores
 * only the texts. The source methods treat the first source (its own fields, present when AttrFkId
 * is nonzero) and the further lists as one sequence. Every change to the lists touches all three
 * at the same index, so they stay parallel.
 */
#include "core/Attribute.h"

#include <algorithm>

#include "core/fields/FieldDescription.h"
#include "core/tools.h"
#include "script/kvao/KVAO.h"

namespace {

// Joins the identifiers with commas and no spaces. For example, {12, 7, 40} gives "12,7,40", and
// an empty list gives an empty text.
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
  // The loop runs while start has not passed the end, so the entry after the last comma is still
  // read. Trace "12,7": the first pass reads "12" and sets start to 3. The second finds no comma,
  // reads "7" up to the end and sets start to 5, which ends the loop.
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

const TFieldDescription<TAttribute>& TAttribute::Fields() {
  // The lambda runs only on the first call; later calls return the same table.
  static const TFieldDescription<TAttribute> fields = [] {
    TFieldDescription<TAttribute> d;
    d.Add("EntityId", &TAttribute::EntityId)
        .Xml("ENTITYID", {"IDENT"})
        .Binary(1000)
        .Script()
        .Protected();
    d.Add("PK", &TAttribute::PK).Xml("PK").Binary(1001).Script().Protected();
    // ForcedPK is published under the script name "ForcedPk", and ScriptOrder below must use that
    // spelling.
    d.Add("ForcedPK", &TAttribute::ForcedPK)
        .Xml("FORCEDPK")
        .Binary(1032)
        .Script("ForcedPk")
        .ReadOnly();
    d.Add("DataTypeId", &TAttribute::DataTypeId)
        .Xml("DATATYPEID", {"IDTYPE"})
        .Binary(1002)
        .Script()
        .Protected();
    d.Add("DictTypeId", &TAttribute::DictTypeId)
        .Xml("DICTTYPEID", {"IDDICT"})
        .Binary(1003)
        .Script()
        .Protected();
    d.Add("AttrFkId", &TAttribute::AttrFkId).Xml("ATTRFKID", {"IDFKATR"}).Binary(1004);
    d.Add("EntityFkId", &TAttribute::EntityFkId).Xml("ENTITYFKID", {"IDFKENT"}).Binary(1006);
    d.Add("RelationFkId", &TAttribute::RelationFkId).Xml("RELATIONFKID", {"IDFKREL"}).Binary(1005);
    d.Add("Length", &TAttribute::Length).Xml("LENGTH").Binary(1010).Script();
    d.Add("Decimal", &TAttribute::Decimal).Xml("DECIMAL").Binary(1011).Script();
    d.Add("NotNull", &TAttribute::NotNull).Xml("NOTNULL").Binary(1012).Script();
    d.Add("Unique", &TAttribute::Unique).Xml("UNIQUE").Binary(1013).Script().Protected();
    d.Add("UniqueConstraint", &TAttribute::UniqueConstraint)
        .Xml("UNIQUECONSTRAINT", {"CONSTRAINTUNIQUE"})
        .Binary(1029)
        .Script();
    d.Add("RoleName", &TAttribute::RoleName).Xml("ROLENAME").Binary(1014).Script();
    d.Add("ColName", &TAttribute::ColName).Xml("COLNAME").Binary(1015).Script();
    d.Add("Default", &TAttribute::Default).Xml("DEFAULT").Binary(1016).Script();
    d.Add("DefaultConstraint", &TAttribute::DefaultConstraint)
        .Xml("DEFAULTCONSTRAINT", {"CONSTRAINTDEFAULT"})
        .Binary(1030)
        .Script();
    d.Add("Check", &TAttribute::Check).Xml("CHECK").Binary(1017).Script();
    d.Add("CheckConstraint", &TAttribute::CheckConstraint)
        .Xml("CHECKCONSTRAINT", {"CONSTRAINTCHECK"})
        .Binary(1025)
        .Script();
    d.Add("OverrideCheck", &TAttribute::OverrideCheck).Xml("OVERRIDECHECK").Binary(1038).Script();
    d.Add("OverrideDefault", &TAttribute::OverrideDefault)
        .Xml("OVERRIDEDEFAULT")
        .Binary(1039)
        .Script();
    d.Add("Def", &TAttribute::Def).Xml("DEF").Binary(1018).Script();
    d.Add("Def2", &TAttribute::Def2).Xml("DEF2").Binary(1023).Script();
    d.Add("Def3", &TAttribute::Def3).Xml("DEF3").XmlReadOnly().Binary(1024);
    d.Add("IdDefault", &TAttribute::IdDefault).Xml("IDDEFAULT").XmlReadOnly().Binary(1027);
    d.Add("IdCheck", &TAttribute::IdCheck).Xml("IDCHECK").XmlReadOnly().Binary(1026);
    d.Add("UserDataType", &TAttribute::UserDataType).Xml("USERDATATYPE").Binary(1037).Script();
    d.Add("UserDef", &TAttribute::UserDef).Xml("USERDEF").Binary(1020);
    d.Add("Description", &TAttribute::Description)
        .Xml("DESCRIPTION", {"DESCR"})
        .XmlAs(TXmlAs::CData)
        .Binary(1021)
        .Script();
    d.Add("Notes", &TAttribute::Notes).Xml("NOTES").XmlAs(TXmlAs::CData).Binary(1036).Script();
    // The user variables get their own XML tag and binary number rather than an Add entry.
    d.Variables().Xml("VARIABLES").Binary(1028);
    // The further foreign-key sources: lists in the XML file, packed texts in the binary file
    // (BeforeWrite and AfterRead keep both forms in step).
    d.Add("RelationFkIds", &TAttribute::RelationFkIds)
        .Xml("RELATIONFKIDS")
        .XmlItems("RELATIONFKID")
        .Rebuilt();
    d.Add("EntityFkIds", &TAttribute::EntityFkIds)
        .Xml("ENTITYFKIDS")
        .XmlItems("ENTITYFKID")
        .Rebuilt();
    d.Add("AttrFkIds", &TAttribute::AttrFkIds).Xml("ATTRFKIDS").XmlItems("ATTRFKID").Rebuilt();
    // The packed texts are marked NotCompared, so comparing two attributes looks only at the
    // lists, from which BeforeWrite derives the texts.
    d.Add("AttrFkIdsText", &TAttribute::AttrFkIdsText).Binary(1033).NotCompared().Rebuilt();
    d.Add("RelationFkIdsText", &TAttribute::RelationFkIdsText).Binary(1034).NotCompared().Rebuilt();
    d.Add("EntityFkIdsText", &TAttribute::EntityFkIdsText).Binary(1035).NotCompared().Rebuilt();
    d.Add("Migrated", &TAttribute::Migrated).Binary(1031);
    d.Add("Flag1", &TAttribute::Flag1).Binary(1009);
    d.Add("Flag2", &TAttribute::Flag2).Binary(1019);
    d.Add("Flag3", &TAttribute::Flag3).Binary(1022);
    // Values of older binary files that no field carries any more.
    d.SkippedBinary(1007, 4);
    d.SkippedBinary(1008, 4);
    // This order differs from the numeric order of the tags: 1009 follows 1006, 1029 follows 1013,
    // and the variables (1028) come last.
    d.BinaryOrder({1000, 1001, 1002, 1003, 1004, 1005, 1006, 1009, 1010, 1011, 1012, 1013, 1029,
                   1014, 1015, 1016, 1030, 1017, 1018, 1023, 1024, 1037, 1019, 1020, 1021, 1036,
                   1022, 1025, 1026, 1027, 1031, 1032, 1033, 1034, 1035, 1038, 1039, 1028});
    // Script members are named here by their script names. Fields added without Script(), such as
    // the foreign-key IDs and Def3, are not among them.
    d.ScriptOrder({"PK",
                   "ForcedPk",
                   "EntityId",
                   "DataTypeId",
                   "DictTypeId",
                   "Length",
                   "Decimal",
                   "NotNull",
                   "Unique",
                   "ColName",
                   "RoleName",
                   "Default",
                   "Check",
                   "UniqueConstraint",
                   "DefaultConstraint",
                   "CheckConstraint",
                   "Def",
                   "Def2",
                   "UserDataType",
                   "Description",
                   "Notes",
                   "OverrideCheck",
                   "OverrideDefault"});
    return d;
  }();
  return fields;
}

void TAttribute::Assign(const TBase& source) {
  // TDescribed::Assign copies the described fields, and Snapshot is not one of them. It is copied
  // here, and only when the source really is an attribute.
  TDescribed::Assign(source);
  // A copy synchronises like its original.
  if (const auto* s = dynamic_cast<const TAttribute*>(&source)) Snapshot = s->Snapshot;
}

bool TAttribute::SameName(const TBase& a, const TBase& b) const {
  // When either object is not an attribute, the base rule on plain names applies. Otherwise an
  // attribute is matched by its role when it has one, so a foreign key with role "Buyer" matches a
  // plain attribute named "Buyer".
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
  // The texts are set only here, so they reflect the lists as they stand at the moment of writing.
  AttrFkIdsText = PackIds(AttrFkIds);
  RelationFkIdsText = PackIds(RelationFkIds);
  EntityFkIdsText = PackIds(EntityFkIds);
}

std::string TAttribute::RoleOrName() const {
  // The blank test trims the role, but a role that is not blank is returned untrimmed.
  return Trim(RoleName).empty() ? Name : RoleName;
}

std::string TAttribute::RoleQualifiedName() const {
  // Example: role "Buyer" and name "PersonId" give "Buyer.PersonId", while a role of only spaces
  // gives "PersonId".
  return Trim(RoleName).empty() ? Name : RoleName + "." + Name;
}

void TAttribute::SetForcedPK(bool value) {
  // Setting the forced mark also sets PK, but clearing it leaves PK as it is; a following
  // SetPK(false) drops the key.
  ForcedPK = value;
  if (value) PK = true;
}

void TAttribute::ClearKeyAndSources() {
  // SetPK keeps PK true while ForcedPK is set, so a forced key survives this reset. The first
  // source and all further lists are emptied.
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
  // There is no bounds check: index must lie in 0 .. CountFurtherSources() - 1, and the three
  // lists must have equal lengths.
  auto i = static_cast<std::size_t>(index);
  return {AttrFkIds[i], RelationFkIds[i], EntityFkIds[i]};
}

std::vector<TFkSource> TAttribute::Sources() const {
  std::vector<TFkSource> all;
  // The first source counts only when its attribute ID is nonzero; a relation or entity ID alone
  // does not make it present.
  if (AttrFkId != 0) all.push_back(FirstSource());
  for (int i = 0; i < CountFurtherSources(); ++i) all.push_back(FurtherSource(i));
  return all;
}

void TAttribute::AddSource(const TFkSource& s) {
  // An empty first slot is filled even when further sources exist. Otherwise s is looked for only
  // among the further sources and, if absent, appended to all three lists together.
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
  // The same index is erased from all three lists, so the triples stay aligned.
  AttrFkIds.erase(AttrFkIds.begin() + static_cast<std::ptrdiff_t>(index));
  RelationFkIds.erase(RelationFkIds.begin() + static_cast<std::ptrdiff_t>(index));
  EntityFkIds.erase(EntityFkIds.begin() + static_cast<std::ptrdiff_t>(index));
}

void TAttribute::RemoveSource(const TFkSource& s) {
  // The walk runs backwards so that erasing an entry does not shift entries still to be checked.
  // Example: further sources A, B, A with s = A erase index 2, then index 0, leaving B.
  for (std::size_t i = AttrFkIds.size(); i-- > 0;)
    if (FurtherSource(static_cast<int>(i)) == s) RemoveFurtherAt(i);
  // After the loop no further source equals s, so promoting the first remaining further source
  // cannot bring s back.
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
  // A match on the first source or on any entry of RelationFkIds is enough; the other two IDs of a
  // triple are not compared.
  if (AttrFkId != 0 && RelationFkId == relationId) return true;
  return std::find(RelationFkIds.begin(), RelationFkIds.end(), relationId) != RelationFkIds.end();
}

std::int32_t TAttribute::SourceFieldAt(const char* function, int index, std::int32_t first,
                                       const std::vector<std::int32_t>& further) const {
  // Valid indexes run from 0 to the number of further sources inclusive, because index 0 is the
  // first source. Example: with two further sources, index 2 returns further[1], and index 3
  // raises the exception with the values 3 and 2.
  int maxIndex = static_cast<int>(further.size());
  if (index < 0 || index > maxIndex)
    throw KVAO_Exception(
        std::string("Parameter of function ") + function +
            " is out of range, \rcurrent value is %d, maximal possible value is %d",
        index, maxIndex);
  // Index 0 returns the first-source field even when it is 0, which means there is no first
  // source.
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
  // Copies exactly these eleven fields. Snapshot is not stored, so an attribute read from a file
  // has default values here until this runs.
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
