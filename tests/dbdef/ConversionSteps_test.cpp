// The conversion steps of a model copy from Alpha to Beta, each on its own, and the
// report lines of a whole conversion in order.

#include "dbdef/ConversionSteps.h"

#include <gtest/gtest.h>

#include <functional>

#include "TransferFixture.h"

namespace {

// Names of the support switches the fixture can turn on in a definition's variables. The
// case-sensitivity switch ending in Supp is not among them and has its own test.
const char* const kAllSwitches[] = {"lAtrDefaultSupp",  "lAtrCheckSupp",     "lAtrNotNullSupp",
                                    "lPkNotNull",       "lindexdescendsupp", "lIndexCaseSensitive",
                                    "lIndexUniqueSupp", "lIndexClusterSupp", "lIndexItDescendSupp",
                                    "lCardinalitySupp", "lDRISupp",          "lIndexStandSupp"};

class ConversionSteps : public ::testing::Test {
 protected:
  // Gives Beta its naming rules: '.' is invalid and replaced by '_', and table, column and index
  // names are cut to 8, 6 and 5 characters. The model is then bound to definition 1 together with
  // the user list.
  ConversionSteps() {
    m_D.Beta->InvalidCharacters = ".";
    m_D.Beta->DefaultChar = "_";
    m_D.Beta->MaxLengthTableName = 8;
    m_D.Beta->MaxLengthColName = 6;
    m_D.Beta->MaxLengthIndexName = 5;
    BindModelToDefinition(m_Model, m_D.Defs, &m_D.Users, 1);
  }

  // Sets each named switch to true; switches not named keep whatever value the definition had.
  void SetSwitches(TModelDef& def, std::initializer_list<const char*> names) {
    for (const char* name : names) def.Variables.SetBoolean(name, true);
  }
  // Sets every switch in kAllSwitches to true except the omitted ones.
  void SetAllSwitchesBut(TModelDef& def, const std::vector<std::string>& omitted) {
    for (const char* name : kAllSwitches)
      if (std::find(omitted.begin(), omitted.end(), name) == omitted.end())
        def.Variables.SetBoolean(name, true);
  }

  // Alpha is the source and Beta the target. m_Map is read at this call, so a test must point it
  // at a user map before calling Context.
  TConversionContext Context() {
    return TConversionContext{m_Model, *m_D.Alpha, *m_D.Beta, m_Map, 23, m_Report};
  }

  TTransferDefinitions m_D;
  TModel m_Model;
  // Stays null unless a test points it at a user map.
  const TPrevodSadyMap* m_Map = nullptr;
  TStrings m_Report;
};

TEST_F(ConversionSteps, UserDefinedTypesThenAttributesWithoutOne) {
  TDictType* money = m_Model.DictTypes.AddNew();
  money->DataTypeId = 3;
  money->Length = 8;
  money->Decimal = 3;
  TAttribute* plain = m_Model.Attributes.AddNew();
  plain->DataTypeId = 1;
  plain->Length = 30;
  TAttribute* typed = m_Model.Attributes.AddNew();
  typed->DictTypeId = money->ID;
  typed->DataTypeId = 1;
  typed->Length = 30;
  TAttribute* orphan = m_Model.Attributes.AddNew();  // its user-defined type is gone
  orphan->DictTypeId = 999;
  orphan->DataTypeId = 2;
  orphan->Length = 60;

  TConversionContext c = Context();
  // The user-defined type is converted first, through the conversion list: type 3 becomes 21, with
  // length 20 and scale 12.
  ConvertDictTypeTypes(c);
  EXPECT_EQ((TStrings{kReportDictTypes}), m_Report);
  EXPECT_EQ(21, money->DataTypeId);
  EXPECT_EQ(20, money->Length);
  EXPECT_EQ(12, money->Decimal);  // a user-defined type takes the entry's scale unclamped

  // Each step appends its own report line after the previous step's line.
  ConvertAttributeTypes(c);
  EXPECT_EQ((TStrings{kReportDictTypes, kReportAttributes}), m_Report);
  // The plain attribute's Alpha type 1 becomes 20 and takes length 100. The typed attribute keeps
  // its values. The orphan has no such user-defined type, so it is converted like a plain
  // attribute: type 2 becomes 20 and keeps length 60.
  EXPECT_EQ(20, plain->DataTypeId);
  EXPECT_EQ(100, plain->Length);
  EXPECT_EQ(1, typed->DataTypeId);  // the user-defined type decides its type
  EXPECT_EQ(30, typed->Length);
  EXPECT_EQ(20, orphan->DataTypeId);
  EXPECT_EQ(60, orphan->Length);
}

// The user map's row sends type 1 to 21 instead of 20. Its length of -1 keeps the attribute's 30,
// and its scale of 4 is applied.
TEST_F(ConversionSteps, TheUsersMapDecidesBeforeTheConversionList) {
  TPrevodSadyMap map(nullptr);
  map.IdFrom = 1;
  map.IdTo = 2;
  map.DataTypes.AddRow(1, 21, -1, 4);
  m_Map = &map;
  TAttribute* a = m_Model.Attributes.AddNew();
  a->DataTypeId = 1;
  a->Length = 30;
  TConversionContext c = Context();
  ConvertAttributeTypes(c);
  EXPECT_EQ(21, a->DataTypeId);
  EXPECT_EQ(30, a->Length);
  EXPECT_EQ(4, a->Decimal);
}

TEST_F(ConversionSteps, NamesFollowTheTargetsRules) {
  TEntity* e = m_Model.Entities.AddNew();
  e->TableName = "order.lines.all";
  TAttribute* a = m_Model.Attributes.AddNew();
  a->ColName = "a..b c";
  TIndex* i = m_Model.Indexes.AddNew();
  i->Name = ".ix.customer";
  SetAllSwitchesBut(*m_D.Beta, {});
  TConversionContext c = Context();
  // Traced results: "order.lines.all" is cut to 8 as "order_li", "a..b c" gives "a_b_c", which
  // fits within 6, and ".ix.customer" gives "ix_cu" at 5.
  ConvertTableNames(c);
  EXPECT_EQ((TStrings{kReportEntities}), m_Report);
  EXPECT_EQ("order_li", e->TableName);
  ConvertAttributes(c);
  EXPECT_EQ("a_b_c", a->ColName);
  ConvertIndexes(c);
  EXPECT_EQ("ix_cu", i->Name);
  EXPECT_EQ((TStrings{kReportEntities}), m_Report);  // steps 5 and 6 write no line
}

TEST_F(ConversionSteps, DefaultsChecksAndNotNullClearedWithoutSupport) {
  TDictType* d = m_Model.DictTypes.AddNew();
  d->Default = "0";
  d->Check = "x > 0";
  TAttribute* key = m_Model.Attributes.AddNew();
  key->SetPK(true);
  TAttribute* other = m_Model.Attributes.AddNew();
  other->NotNull = true;
  other->Default = "1";
  other->Check = "y < 2";
  // Beta has lPkNotNull but not lAtrNotNullSupp, so even the key member loses NOT NULL. Defaults
  // and checks are cleared on both the user-defined type and the attribute, and neither step
  // writes a report line.
  SetSwitches(*m_D.Beta, {"lPkNotNull"});  // NOT NULL itself is not supported

  TConversionContext c = Context();
  ClearUnsupportedDictTypeParts(c);
  ConvertAttributes(c);
  EXPECT_EQ("", d->Default);
  EXPECT_EQ("", d->Check);
  EXPECT_FALSE(key->NotNull);
  EXPECT_FALSE(other->NotNull);
  EXPECT_EQ("", other->Default);
  EXPECT_EQ("", other->Check);
  EXPECT_TRUE(m_Report.empty());
}

TEST_F(ConversionSteps, SupportedPartsKeptAndKeyMembersMadeNotNull) {
  TDictType* d = m_Model.DictTypes.AddNew();
  d->Default = "0";
  d->Check = "x > 0";
  TAttribute* key = m_Model.Attributes.AddNew();
  key->SetPK(true);
  TAttribute* other = m_Model.Attributes.AddNew();
  other->Default = "1";
  other->Check = "y < 2";
  // The switches of the user definition and of Alpha do not count.
  m_D.Users.FindById(2)->Variables.SetBoolean("lPkNotNull", false);
  // With NOT NULL supported and lPkNotNull set, the key member is made NOT NULL while the other
  // stays nullable. The supported defaults and checks are kept.
  SetSwitches(*m_D.Beta, {"lAtrDefaultSupp", "lAtrCheckSupp", "lAtrNotNullSupp", "lPkNotNull"});

  TConversionContext c = Context();
  ClearUnsupportedDictTypeParts(c);
  ConvertAttributes(c);
  EXPECT_EQ("0", d->Default);
  EXPECT_EQ("x > 0", d->Check);
  EXPECT_TRUE(key->NotNull);
  EXPECT_FALSE(other->NotNull);
  EXPECT_EQ("1", other->Default);
  EXPECT_EQ("y < 2", other->Check);
}

struct TIndexSwitchCase {
  const char* Title;
  std::vector<std::string> Omitted;
  // Expected flags: descending, case sensitive, unique, clustered, item descending.
  bool Descending, CaseSensitive, Unique, Clustered, ItemDescending;
};

// Reuses the ConversionSteps fixture, with one parameter set per instance.
class IndexSwitches : public ConversionSteps,
                      public ::testing::WithParamInterface<TIndexSwitchCase> {};

// The index and its item start with every flag true. Beta lacks only the omitted switches, so just
// those flags are cleared.
TEST_P(IndexSwitches, EachFlagClearedOnlyWithoutItsSwitch) {
  const TIndexSwitchCase& p = GetParam();
  TIndex* index = m_Model.Indexes.AddNew();
  index->Descending = index->CaseSensitive = index->Unique = index->Clustered = true;
  TIndex_Item* item = m_Model.IndexItems.AddNew();
  item->IndexId = index->ID;
  item->Descending = true;
  SetAllSwitchesBut(*m_D.Beta, p.Omitted);
  // Alpha supporting everything changes nothing.
  SetAllSwitchesBut(*m_D.Alpha, {});
  TConversionContext c = Context();
  ConvertIndexes(c);
  EXPECT_EQ(p.Descending, index->Descending);
  EXPECT_EQ(p.CaseSensitive, index->CaseSensitive);
  EXPECT_EQ(p.Unique, index->Unique);
  EXPECT_EQ(p.Clustered, index->Clustered);
  EXPECT_EQ(p.ItemDescending, item->Descending);
}

// Test names come from each case's Title.
INSTANTIATE_TEST_SUITE_P(
    Flags, IndexSwitches,
    ::testing::Values(
        TIndexSwitchCase{"AllSupported", {}, true, true, true, true, true},
        TIndexSwitchCase{"Descending", {"lindexdescendsupp"}, false, true, true, true, true},
        TIndexSwitchCase{"CaseSensitive", {"lIndexCaseSensitive"}, true, false, true, true, true},
        TIndexSwitchCase{"Unique", {"lIndexUniqueSupp"}, true, true, false, true, true},
        TIndexSwitchCase{"Clustered", {"lIndexClusterSupp"}, true, true, true, false, true},
        TIndexSwitchCase{"ItemDescending", {"lIndexItDescendSupp"}, true, true, true, true, false},
        TIndexSwitchCase{"None",
                         {"lindexdescendsupp", "lIndexCaseSensitive", "lIndexUniqueSupp",
                          "lIndexClusterSupp", "lIndexItDescendSupp"},
                         false,
                         false,
                         false,
                         false,
                         false}),
    [](const ::testing::TestParamInfo<TIndexSwitchCase>& p) { return std::string(p.param.Title); });

TEST_F(ConversionSteps, CaseSensitivityAlsoKeptByTheSwitchNamedWithSupp) {
  TIndex* index = m_Model.Indexes.AddNew();
  index->CaseSensitive = true;
  // Only the variant ending in Supp is set, yet the flag survives, so either switch name keeps
  // case sensitivity.
  SetSwitches(*m_D.Beta, {"lIndexCaseSensitiveSupp"});
  TConversionContext c = Context();
  ConvertIndexes(c);
  EXPECT_TRUE(index->CaseSensitive);
}

// Sets the cardinality, all six integrity rules and all ten generation choices away from their
// defaults, so every reset is visible.
TRelace* RelationWithEverySetting(TModel& model) {
  TRelace* r = model.Relations.AddNew();
  r->CardinalityN = 5;
  r->ParentUpdateIntegrity = irCascade;
  r->ParentDeleteIntegrity = irRestrict;
  r->ParentInsertIntegrity = irSetNull;
  r->ChildDeleteIntegrity = irSetDefault;
  r->ChildUpdateIntegrity = irRestrict;
  r->ChildInsertIntegrity = irRestrict;
  for (std::uint8_t* choice :
       {&r->DriParUpdRestrict, &r->DriParUpdCascade, &r->DriParUpdSetNull, &r->DriParUpdSetDefault,
        &r->DriParDelRestrict, &r->DriParDelCascade, &r->DriParDelSetNull, &r->DriParDelSetDefault,
        &r->DriChildInsRestrict, &r->DriChildUpdRestrict})
    *choice = 2;
  return r;
}

std::vector<int> GenerationChoices(const TRelace& r) {
  return {r.DriParUpdRestrict,   r.DriParUpdCascade,   r.DriParUpdSetNull, r.DriParUpdSetDefault,
          r.DriParDelRestrict,   r.DriParDelCascade,   r.DriParDelSetNull, r.DriParDelSetDefault,
          r.DriChildInsRestrict, r.DriChildUpdRestrict};
}

std::vector<int> IntegrityRules(const TRelace& r) {
  return {r.ParentUpdateIntegrity, r.ParentDeleteIntegrity, r.ParentInsertIntegrity,
          r.ChildDeleteIntegrity,  r.ChildUpdateIntegrity,  r.ChildInsertIntegrity};
}

TEST_F(ConversionSteps, RelationshipsWithSupport) {
  TRelace* r = RelationWithEverySetting(m_Model);
  SetSwitches(*m_D.Beta, {"lCardinalitySupp", "lDRISupp"});
  TConversionContext c = Context();
  ConvertRelationships(c);
  // With support, the ten generation choices still reset to 0, while the cardinality and the rules
  // are kept.
  EXPECT_EQ(std::vector<int>(10, 0), GenerationChoices(*r));  // always back to the default
  EXPECT_EQ(5, r->CardinalityN);
  EXPECT_EQ(
      (std::vector<int>{irCascade, irRestrict, irSetNull, irSetDefault, irRestrict, irRestrict}),
      IntegrityRules(*r));
}

TEST_F(ConversionSteps, RelationshipsWithoutSupport) {
  TRelace* r = RelationWithEverySetting(m_Model);
  TConversionContext c = Context();
  ConvertRelationships(c);
  EXPECT_EQ(std::vector<int>(10, 0), GenerationChoices(*r));
  // Without the switches, the cardinality becomes -1 and every rule becomes irNone, and no report
  // line is written.
  EXPECT_EQ(-1, r->CardinalityN);
  EXPECT_EQ(std::vector<int>(6, irNone), IntegrityRules(*r));
  EXPECT_TRUE(m_Report.empty());
}

TEST_F(ConversionSteps, PlainIndexesNeededOnBothSides) {
  struct {
    bool Alpha, Beta, Kept;
  } cases[] = {
      {true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
  // Each case builds its own definitions and model, so switches set in one case cannot reach the
  // next. No user map is passed.
  for (const auto& k : cases) {
    TTransferDefinitions d;
    if (k.Alpha) d.Alpha->Variables.SetBoolean("lIndexStandSupp", true);
    if (k.Beta) d.Beta->Variables.SetBoolean("lIndexStandSupp", true);
    TModel model;
    TIndex* index = model.Indexes.AddNew();
    model.IndexItems.AddNew()->IndexId = index->ID;
    TStrings report;
    TConversionContext c{model, *d.Alpha, *d.Beta, nullptr, 23, report};
    // The index and its item are removed together, and kReportNoIndexes is written, unless both
    // Alpha and Beta have lIndexStandSupp.
    RemoveUnconvertibleIndexes(c);
    const std::string where = std::string("Alpha ") + YesNo(k.Alpha) + ", Beta " + YesNo(k.Beta);
    EXPECT_EQ(k.Kept ? 1 : 0, model.Indexes.Count()) << where;
    EXPECT_EQ(k.Kept ? 1 : 0, model.IndexItems.Count()) << where;
    EXPECT_EQ(k.Kept ? TStrings{} : TStrings{kReportNoIndexes}, report) << where;
  }
}

TEST_F(ConversionSteps, TextObjectsTakeTheTargetTypeOfTheSameName) {
  AddTextObjectType(*m_D.Alpha, 1, "Sequence");
  AddTextObjectType(*m_D.Alpha, 2, "Synonym");
  AddTextObjectType(*m_D.Alpha, 3, "Package");
  AddTextObjectType(*m_D.Beta, 10, "SEQUENCE");
  AddTextObjectType(*m_D.Beta, 11, "Synonym");
  // Names come from the count after each AddNew: t1 has type 1, t2 type 3, t3 type 2, t4 type 99
  // and t5 type 1.
  for (std::int32_t type : {1, 3, 2, 99, 1}) {
    TTextObject* t = m_Model.TextObjects.AddNew();
    t->Type = type;
    t->Name = "t" + std::to_string(m_Model.TextObjects.Count());
  }
  TConversionContext c = Context();
  // Type names match ignoring case, so Sequence goes to 10 and Synonym to 11. Objects whose type
  // has no counterpart, t2 and t4, are removed, and the rest keep their order.
  ConvertTextObjects(c);
  std::vector<std::string> names;
  std::vector<std::int32_t> types;
  for (const TTextObject* t : m_Model.TextObjects) {
    names.push_back(t->Name);
    types.push_back(t->Type);
  }
  // Beta has no "Package"; type 99 is none of Alpha's.
  EXPECT_EQ((std::vector<std::string>{"t1", "t3", "t5"}), names);
  EXPECT_EQ((std::vector<std::int32_t>{10, 11, 10}), types);
}

TEST_F(ConversionSteps, WholeConversionReportsInOrderAndRenewsTheModelsGuids) {
  m_Model.DictTypes.AddNew()->DataTypeId = 1;
  m_Model.Attributes.AddNew()->DataTypeId = 1;
  m_Model.Entities.AddNew()->TableName = "a.b";
  m_Model.Indexes.AddNew();
  const TGuid modelGuid = m_Model.ModelGuid;
  const TGuid secondGuid = m_Model.SecondGuid;
  const TGuid entityGuid = m_Model.Entities[0]->GUID;
  // Beta lacks lIndexStandSupp, so the index is removed and its report line comes just before the
  // final one.
  SetAllSwitchesBut(*m_D.Beta, {"lIndexStandSupp"});
  SetAllSwitchesBut(*m_D.Alpha, {});
  TConversionContext c = Context();
  ConvertModel(c);
  EXPECT_EQ((TStrings{kReportDictTypes, kReportAttributes, kReportEntities, kReportNoIndexes,
                      kReportCompleted}),
            m_Report);
  // The model's two GUIDs are renewed by the whole conversion.
  EXPECT_FALSE(modelGuid == m_Model.ModelGuid);
  EXPECT_FALSE(secondGuid == m_Model.SecondGuid);
  EXPECT_TRUE(entityGuid == m_Model.Entities[0]->GUID);  // objects keep theirs
  EXPECT_EQ("a_b", m_Model.Entities[0]->TableName);
  EXPECT_EQ(20, m_Model.Attributes[0]->DataTypeId);
  EXPECT_EQ(0, m_Model.Indexes.Count());
}

TEST_F(ConversionSteps, ConversionWithEverythingSupportedEndsWithoutTheIndexLine) {
  // With everything supported on both sides, the index stays and no index line is written.
  SetAllSwitchesBut(*m_D.Beta, {});
  SetAllSwitchesBut(*m_D.Alpha, {});
  m_Model.Indexes.AddNew();
  TConversionContext c = Context();
  ConvertModel(c);
  EXPECT_EQ((TStrings{kReportDictTypes, kReportAttributes, kReportEntities, kReportCompleted}),
            m_Report);
  EXPECT_EQ(1, m_Model.Indexes.Count());
}

}  // namespace
