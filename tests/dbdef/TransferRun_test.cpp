// The conversion run: a converted copy bound to the target, the parts dropped by each
// unchecked option, the report, and the refusal to convert to the model's own database.

#include "dbdef/TransferRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "TransferFixture.h"
#include "support/ScriptedUserInteraction.h"

namespace {

// The report's warning for the fixture's table trigger text, carried over as written.
const char* const kKeptOrdersTrigger =
    "warning: trigger text of table \"orders\" is kept as written for 1 Alpha";

// The source is bound to Alpha and holds one of every part an option can drop. Alpha supports
// plain indexes; Beta supports plain indexes, DRI and cascading parent deletes.
class TransferRun : public ::testing::Test {
 protected:
  TransferRun() {
    m_D.Alpha->Variables.SetBoolean("lIndexStandSupp", true);
    for (const char* name : {"lIndexStandSupp", "lDRISupp", "lDriParDelCascade"})
      m_D.Beta->Variables.SetBoolean(name, true);
    m_D.Beta->DefaultForeignKeyName = "fk_%relname%";
    // Binding comes before any parts are added, so the parts are built in a model already tied to
    // Alpha.
    BindModelToDefinition(m_Source, m_D.Defs, &m_D.Users, 1);

    TEntity* e = m_Source.Entities.AddNew();
    e->TableName = "orders";
    e->UserTrigger = {"-- trigger"};
    e->Storage = {"TABLESPACE t"};
    TAttribute* a = m_Source.Attributes.AddNew();
    a->EntityId = e->ID;
    a->DataTypeId = 1;
    a->Length = 30;
    TIndex* i = m_Source.Indexes.AddNew();
    i->EntityId = e->ID;
    i->Storage = {"PCTFREE 10"};
    TIndex_Item* item = m_Source.IndexItems.AddNew();
    item->IndexId = i->ID;
    item->AttributeId = a->ID;
    TRelace* r = m_Source.Relations.AddNew();
    r->ParentEntityId = r->ChildEntityId = e->ID;
    r->ParentDeleteIntegrity = irCascade;
    // This yields indexes 0 to 3 as trigger, view, procedure and view; later tests name
    // Triggers[1] and Triggers[2] by that order.
    for (std::uint8_t kind : {ttTrigger, ttView, ttProcedure, ttView})
      m_Source.Triggers.AddNew()->Type = kind;
  }

  // By default all options are on and the target is Beta (2). The copy is registered in m_Open and
  // the report lines go into m_Report.
  std::unique_ptr<TModel> Run(const TTransferOptions& options = {}, std::int32_t target = 2) {
    return TransferModel(m_Source, m_D.Defs, m_D.Users, target, options, &m_Open, &m_Report);
  }

  TTransferDefinitions m_D;
  // m_Open is declared before m_Source, so it is constructed first, since m_Source takes its
  // address, and it is destroyed after it.
  std::vector<TModel*> m_Open;
  TModel m_Source{&m_Open};
  TStrings m_Report;
};

// The attribute's varchar with length 30 goes through "VARCHAR,255" to VarChar, with 255 clamped
// to 100. The report lists the conversion steps, then the warning for the table trigger text.
TEST_F(TransferRun, ConvertedCopyBoundToTheTarget) {
  m_Source.FileName = "/models/shop.qex";
  std::unique_ptr<TModel> copy = Run();
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ((std::vector<TModel*>{&m_Source, copy.get()}), m_Open);
  EXPECT_EQ(2, copy->DatabaseId);
  EXPECT_EQ(&m_D.Beta->Binding, copy->Definition);
  EXPECT_TRUE(copy->Modified);
  EXPECT_EQ("", copy->FileName);  // saving must not overwrite the source's file
  EXPECT_EQ("fk_%relname%", copy->DefaultPhRelName);
  EXPECT_TRUE(copy->DriParDelCascade);
  EXPECT_FALSE(copy->DriParUpdCascade);
  EXPECT_EQ(20, copy->Attributes[0]->DataTypeId);
  EXPECT_EQ(100, copy->Attributes[0]->Length);
  EXPECT_EQ((TStrings{kReportDictTypes, kReportAttributes, kReportEntities, kReportCompleted,
                      kKeptOrdersTrigger}),
            m_Report);
  // The source is left as it was.
  EXPECT_EQ(1, m_Source.DatabaseId);
  EXPECT_EQ("/models/shop.qex", m_Source.FileName);
  EXPECT_EQ(1, m_Source.Attributes[0]->DataTypeId);
  EXPECT_EQ(30, m_Source.Attributes[0]->Length);
  // The copy gets a GUID of its own.
  EXPECT_FALSE(m_Source.ModelGuid == copy->ModelGuid);
}

// A saved map row for Alpha to Beta (1 -> 21, length 9) decides before the conversion list.
TEST_F(TransferRun, TheUsersSavedMapIsUsed) {
  m_D.Users.ConversionMaps.List.AddMap(1, 2)->DataTypes.AddRow(1, 21, 9, -1);
  std::unique_ptr<TModel> copy = Run();
  EXPECT_EQ(21, copy->Attributes[0]->DataTypeId);
  EXPECT_EQ(9, copy->Attributes[0]->Length);
}

// blob matches nothing, so Beta's default Text (23) is used. Once the user definition sets 22, Int
// is used instead, with Int's default length 4.
TEST_F(TransferRun, TheUserDefinitionsDefaultTypeIsTheFallback) {
  m_Source.Attributes[0]->DataTypeId = 4;  // blob: nothing in Beta matches
  std::unique_ptr<TModel> copy = Run();
  EXPECT_EQ(23, copy->Attributes[0]->DataTypeId);
  m_D.Users.FindById(2)->DefaultTypeId = 22;
  copy = Run();
  EXPECT_EQ(22, copy->Attributes[0]->DataTypeId);
  EXPECT_EQ(4, copy->Attributes[0]->Length);
}

// The refusal comes before any copy is made, so m_Open still holds only the source and no report
// line is written.
TEST_F(TransferRun, SamePlatformIsRefusedAndNothingIsMade) {
  try {
    Run({}, 1);
    FAIL() << "no error";
  } catch (const ETransferError& e) {
    EXPECT_STREQ("Cannot convert to the same platform.", e.what());
  }
  EXPECT_EQ(1u, m_Open.size());
  EXPECT_TRUE(m_Report.empty());
}

// An unknown target fails in the definition lookup, before any copy joins m_Open.
TEST_F(TransferRun, UnknownTargetRaisesTheDefinitionError) {
  try {
    Run({}, 77);
    FAIL() << "no error";
  } catch (const EDefinitionError& e) {
    EXPECT_STREQ("Templates for database with ID 77 doesn't exist.", e.what());
  }
  EXPECT_EQ(1u, m_Open.size());
}

// Without plain indexes in the source, indexes and their items are dropped, and kReportNoIndexes
// comes between the entities line and the completion line.
TEST_F(TransferRun, IndexesOfASourceWithoutPlainIndexesAreReported) {
  m_D.Alpha->Variables.SetBoolean("lIndexStandSupp", false);
  std::unique_ptr<TModel> copy = Run();
  EXPECT_EQ(0, copy->Indexes.Count());
  EXPECT_EQ(0, copy->IndexItems.Count());
  EXPECT_EQ((TStrings{kReportDictTypes, kReportAttributes, kReportEntities, kReportNoIndexes,
                      kReportCompleted, kKeptOrdersTrigger}),
            m_Report);
}

// ui records the messages shown while it exists. Without DisplayReport nothing is shown; with it,
// one Information message holds the joined report.
TEST_F(TransferRun, ReportShownOnlyWhenAsked) {
  TScriptedUserInteraction ui;
  Run();
  EXPECT_TRUE(ui.Messages.empty());
  TTransferOptions options;
  options.DisplayReport = true;
  Run(options);
  ASSERT_EQ(1u, ui.Messages.size());
  EXPECT_EQ(TMessageKind::Information, ui.Messages[0].Kind);
  EXPECT_EQ(JoinLines(m_Report), ui.Messages[0].Text);
  EXPECT_NE(std::string::npos, ui.Messages[0].Text.find("Conversion completed"));
}

// Every text with a body that the copy keeps is named after the conversion's lines, in
// model order; a part the options drop is not.
TEST_F(TransferRun, TextsKeptInTheSourcesDialectAreWarnedAfterTheReport) {
  // Triggers[1] is a view and Triggers[2] a procedure. The other two items have no source, so no
  // warning names them.
  m_Source.Triggers[2]->Name = "refresh";
  m_Source.Triggers[2]->Source = {"BEGIN", "END"};
  m_Source.Triggers[1]->Name = "open_orders";
  m_Source.Triggers[1]->Source = {"SELECT 1"};
  Run();
  EXPECT_EQ(
      (TStrings{kReportCompleted, "warning: view \"open_orders\" is kept as written for 1 Alpha",
                "warning: procedure \"refresh\" is kept as written for 1 Alpha",
                kKeptOrdersTrigger}),
      TStrings(m_Report.end() - 4, m_Report.end()));

  // Triggers=false drops the table's trigger text and StoredProcedures=false drops "refresh", so
  // only the view's warning follows the completion line.
  TTransferOptions options;
  options.Triggers = false;
  options.StoredProcedures = false;
  Run(options);
  EXPECT_EQ(
      (TStrings{kReportCompleted, "warning: view \"open_orders\" is kept as written for 1 Alpha"}),
      TStrings(m_Report.end() - 2, m_Report.end()));
}

// The target's entity-level text editor default is written into the copy's entity; the source
// entity is not given the variable.
TEST_F(TransferRun, UserEditorDefaultsOfTheTargetAreApplied) {
  TUserEdit* editor = m_D.Users.FindById(2)->UserEdits.AddNew();
  editor->Name = "OWNER";
  editor->Level = ueEntity;
  editor->Type = ueText;
  editor->Default = "sales";
  std::unique_ptr<TModel> copy = Run();
  EXPECT_EQ("sales", copy->Entities[0]->UserVariables.GetString("OWNER"));
  EXPECT_FALSE(m_Source.Entities[0]->UserVariables.Exists("OWNER"));
}

// The parts an option can drop, each measured in a model.
enum TPart {
  pTriggers,
  pIndexes,
  pIntegrity,
  pEntityStorage,
  pIndexStorage,
  pProcedures,
  pUserTriggers,
  pViews,
  pCount
};

// Storage and table trigger texts count their lines. Indexes count themselves plus their items,
// relations count when their delete integrity is set, and trigger-list items count by type.
std::vector<int> PartSizes(const TModel& m) {
  std::vector<int> sizes(pCount, 0);
  for (const TEntity* e : m.Entities) {
    sizes[pTriggers] += static_cast<int>(e->UserTrigger.size());
    sizes[pEntityStorage] += static_cast<int>(e->Storage.size());
  }
  sizes[pIndexes] = m.Indexes.Count() + m.IndexItems.Count();
  for (const TIndex* i : m.Indexes) sizes[pIndexStorage] += static_cast<int>(i->Storage.size());
  for (const TRelace* r : m.Relations) sizes[pIntegrity] += r->ParentDeleteIntegrity != irNone;
  for (const TTrigger* t : m.Triggers) {
    if (t->Type == ttProcedure) ++sizes[pProcedures];
    if (t->Type == ttTrigger) ++sizes[pUserTriggers];
    if (t->Type == ttView) ++sizes[pViews];
  }
  return sizes;
}

// Option points at the TTransferOptions flag that a case clears.
struct TOptionCase {
  const char* Title;
  bool TTransferOptions::*Option;
  // The parts that the unchecked option empties.
  std::vector<TPart> Dropped;
};

class TransferOption : public TransferRun, public ::testing::WithParamInterface<TOptionCase> {};

// Every part must be non-empty after a full run, otherwise an expected zero would pass without
// anything being dropped. Then one option is cleared: its parts must be zero, and every other part
// must keep its full size.
TEST_P(TransferOption, UncheckedDropsItsPartsOnly) {
  const TOptionCase& p = GetParam();
  const std::vector<int> full = PartSizes(*Run());
  for (int part = 0; part < pCount; ++part) ASSERT_GT(full[part], 0) << "part " << part;

  TTransferOptions options;
  options.*(p.Option) = false;
  const std::vector<int> sizes = PartSizes(*Run(options));
  for (int part = 0; part < pCount; ++part) {
    const bool dropped = std::find(p.Dropped.begin(), p.Dropped.end(), part) != p.Dropped.end();
    EXPECT_EQ(dropped ? 0 : full[part], sizes[part]) << "part " << part;
  }
}

// Clearing Indexes also empties index storage, because those storage lines belong to the dropped
// indexes.
INSTANTIATE_TEST_SUITE_P(
    Options, TransferOption,
    ::testing::Values(
        TOptionCase{"Triggers", &TTransferOptions::Triggers, {pTriggers}},
        TOptionCase{"Indexes", &TTransferOptions::Indexes, {pIndexes, pIndexStorage}},
        TOptionCase{"ReferentialIntegrity", &TTransferOptions::ReferentialIntegrity, {pIntegrity}},
        TOptionCase{"EntitiesStorage", &TTransferOptions::EntitiesStorage, {pEntityStorage}},
        TOptionCase{"IndexesStorage", &TTransferOptions::IndexesStorage, {pIndexStorage}},
        TOptionCase{"StoredProcedures", &TTransferOptions::StoredProcedures, {pProcedures}},
        TOptionCase{"UserDefinedTriggers", &TTransferOptions::UserDefinedTriggers, {pUserTriggers}},
        TOptionCase{"Views", &TTransferOptions::Views, {pViews}}),
    [](const ::testing::TestParamInfo<TOptionCase>& p) { return std::string(p.param.Title); });

}  // namespace
