// The checks before generating: a model whose references do not hold, or whose codes and
// lengths are out of range, generates nothing and the run names the objects; an error
// shown during the expansion also fails the run.

#include "gen/ModelChecks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "core/ModelEntities.h"
#include "core/Relationships.h"
#include "core/model.h"
#include "gen/GenerationRun.h"
#include "support/FakeModelDefinition.h"
#include "support/ScriptedUserInteraction.h"

namespace fs = std::filesystem;

namespace {

// A sound model: customer (id, name, zip of a user-defined type) and orders (no, customer
// by a non-identifying relationship), an index and an alternate key on customer.
struct TSoundModel {
  // Builds the sound model in dependency order. The types exist before any column takes their IDs.
  // Id is marked as the key before CreateRelationship runs, so the relationship has a key column
  // to carry into orders. That carried column is named "id" in the expected messages, and it is
  // the column ForeignKey finds.
  TSoundModel() {
    Model.Definition = &Definition;
    Integer = Definition.AddType("Integer", "INTEGER");
    Varchar = Definition.AddType("Varchar", "VARCHAR", true);
    Customer = Entity("customer");
    Id = Column(*Customer, "id", Integer->ID);
    Id->SetPK(true);
    Name = Column(*Customer, "name", Varchar->ID, 40);
    // The user-defined type zip is a Varchar of length 5. The zip column below keeps length 0 and
    // takes its type only through DictTypeId. MissingUserDefinedType expects the ID 1 here, as the
    // first entry of DictTypes.
    Zip = Model.DictTypes.AddNew();
    Zip->Name = "zip";
    Zip->DictName = "zip";
    Zip->DataTypeId = Varchar->ID;
    Zip->Length = 5;
    TAttribute* zip = Column(*Customer, "zip", Varchar->ID);
    zip->DictTypeId = Zip->ID;
    Orders = Entity("orders");
    Column(*Orders, "no", Integer->ID)->SetPK(true);
    // Created through CreateRelationship rather than Relations.AddNew, so orders gets its
    // foreign-key column. Relationships added with AddNew, such as "back" in IdentifyingCycle, get
    // none, and the check reports that.
    Places = CreateRelationship(Model, Customer->ID, Orders->ID, rtNonIdentifying);
    Places->Name = "places";
    // The index and the alternate key both sit on customer and each has one item pointing at name.
    // IndexItemWithoutIndex expects that item to have the ID 1.
    Index = Model.Indexes.AddNew();
    Index->Name = "ix_name";
    Index->EntityId = Customer->ID;
    IndexItem = Model.IndexItems.AddNew();
    IndexItem->IndexId = Index->ID;
    IndexItem->AttributeId = Name->ID;
    Key = Model.AlterKeys.AddNew();
    Key->Name = "ak_name";
    Key->EntityId = Customer->ID;
    KeyItem = Model.AlterKeyItems.AddNew();
    KeyItem->AlterKeyId = Key->ID;
    KeyItem->AttributeId = Name->ID;
  }
  // TableName equals Name, so the empty-table-name check passes until a case blanks it.
  TEntity* Entity(const std::string& name) {
    TEntity* e = AddEntity(Model);
    e->Name = name;
    e->TableName = name;
    return e;
  }
  // ColName equals Name. The default length of 0 suits INTEGER columns, which take no length.
  TAttribute* Column(TEntity& e, const std::string& name, std::int32_t typeId,
                     std::int32_t length = 0) {
    TAttribute* a = AddAttributeFor(Model, e);
    a->Name = name;
    a->ColName = name;
    a->DataTypeId = typeId;
    a->Length = length;
    return a;
  }
  // The foreign-key column that the relationship gave orders.
  TAttribute* ForeignKey() {
    // A linear scan for the column whose RelationFkId is the relationship. It returns nullptr once
    // that column is removed. ForeignKeyColumnDeleted reads its ID before the removal, so the call
    // itself still finds it.
    for (TAttribute* a : Model.Attributes)
      if (a->EntityId == Orders->ID && a->RelationFkId == Places->ID) return a;
    return nullptr;
  }

  // Declared first, so it is constructed before, and destroyed after, the model and definition.
  // The run tests read the shown error texts from it and expect UserInteraction() to name it after
  // a run.
  TScriptedUserInteraction Ui;
  TModel Model;
  // Model.Definition points here. The data types are added through it, and their IDs feed the
  // DataTypeId fields.
  TFakeModelDefinition Definition;
  TDataType* Integer;
  TDataType* Varchar;
  TEntity* Customer;
  TEntity* Orders;
  TAttribute* Id;
  TAttribute* Name;
  TDictType* Zip;
  TRelace* Places;
  TIndex* Index;
  TIndex_Item* IndexItem;
  TAlterKey* Key;
  TAlterKeyItem* KeyItem;
};

// The generator's copies of the model lists are made before the check, which takes both the model
// and the generator. The messages come back in the order the check found them. EXPECT_EQ on the
// vector compares that order as well as the texts.
std::vector<std::string> Problems(TSoundModel& s) {
  TGenerator gen(s.Model);
  gen.CopyModelLists();
  return ModelReferenceErrors(s.Model, gen);
}

TEST(ModelChecksTest, ASoundModelPasses) {
  TSoundModel s;
  // Asserting the foreign-key column first keeps an empty problem list from passing for a model
  // that lacks it.
  ASSERT_NE(nullptr, s.ForeignKey());
  EXPECT_EQ(std::vector<std::string>{}, Problems(s));
}

// Label names the test instance. Break changes a fresh sound model. Messages is the exact, ordered
// list the check must return.
struct TBreakCase {
  const char* Label;
  std::function<void(TSoundModel&)> Break;
  std::vector<std::string> Messages;
};

class ModelBreakTest : public ::testing::TestWithParam<TBreakCase> {};

TEST_P(ModelBreakTest, NamesTheObjects) {
  TSoundModel s;
  GetParam().Break(s);
  EXPECT_EQ(GetParam().Messages, Problems(s));
}

// 999 is an ID that no object of the sound model has, so each case points one reference at
// nothing. The first two messages of MissingForeignKeySource show that a bad AttrFkId also leaves
// the relationship without a matching foreign-key column.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModelBreakTest,
    ::testing::Values(
        TBreakCase{"MissingParent",
                   [](TSoundModel& s) { s.Places->ParentEntityId = 999; },
                   {"Relationship \"places\" has no parent entity (ID 999)"}},
        TBreakCase{"MissingChild",
                   [](TSoundModel& s) { s.Places->ChildEntityId = 999; },
                   {"Relationship \"places\" has no child entity (ID 999)"}},
        TBreakCase{
            "MissingForeignKeySource",
            [](TSoundModel& s) { s.ForeignKey()->AttrFkId = 999; },
            {"Attribute \"id\" of entity \"orders\" is a foreign key of the attribute ID "
             "999, which the model does not have",
             "Relationship \"places\" has no foreign-key column in entity \"orders\" for the key "
             "column \"id\" of entity \"customer\""}},
        TBreakCase{
            "ForeignKeyColumnDeleted",
            [](TSoundModel& s) { s.Model.Attributes.RemoveById(s.ForeignKey()->ID); },
            {"Relationship \"places\" has no foreign-key column in entity \"orders\" for the key "
             "column \"id\" of entity \"customer\""}},
        TBreakCase{
            "ParentWithoutKey",
            [](TSoundModel& s) { s.Id->SetPK(false); },
            {"Relationship \"places\" has no key columns in its parent entity \"customer\""}},
        TBreakCase{
            "IndexItemWithoutAttribute",
            [](TSoundModel& s) { s.IndexItem->AttributeId = 999; },
            {"An item of index \"ix_name\" refers to the attribute ID 999, which the model does "
             "not have"}},
        TBreakCase{"IndexWithoutEntity",
                   [](TSoundModel& s) { s.Index->EntityId = 999; },
                   {"Index \"ix_name\" belongs to no entity (entity ID 999)"}},
        TBreakCase{"IndexItemWithoutIndex",
                   [](TSoundModel& s) { s.IndexItem->IndexId = 999; },
                   {"Index item ID 1 belongs to no index (index ID 999)"}},
        TBreakCase{
            "AlternateKeyItemWithoutAttribute",
            [](TSoundModel& s) { s.KeyItem->AttributeId = 999; },
            {"An item of alternate key \"ak_name\" refers to the attribute ID 999, which the "
             "model does not have"}},
        TBreakCase{"AlternateKeyWithoutEntity",
                   [](TSoundModel& s) { s.Key->EntityId = 999; },
                   {"Alternate key \"ak_name\" belongs to no entity (entity ID 999)"}},
        TBreakCase{"AttributeWithoutEntity",
                   [](TSoundModel& s) { s.Name->EntityId = 999; },
                   {"Attribute \"name\" belongs to no entity (entity ID 999)"}},
        TBreakCase{"MissingDataType",
                   [](TSoundModel& s) { s.Name->DataTypeId = 999; },
                   {"Attribute \"name\" of entity \"customer\" has the data type ID 999, which the "
                    "database does not have"}},
        TBreakCase{
            "MissingUserDefinedType",
            [](TSoundModel& s) { s.Model.DictTypes.RemoveById(s.Zip->ID); },
            {"Attribute \"zip\" of entity \"customer\" has the user-defined type ID 1, which the "
             "model does not have"}},
        TBreakCase{
            "UserDefinedTypeWithoutDataType",
            [](TSoundModel& s) { s.Zip->DataTypeId = 999; },
            {"User-defined type \"zip\" has the data type ID 999, which the database does not "
             "have"}},
        TBreakCase{"NegativeLengths",
                   [](TSoundModel& s) {
                     // Only lengths of types that take one are reported. The expected order puts
                     // the user-defined type before the attribute.
                     s.Name->Length = -1;
                     s.Zip->Length = -5;
                     s.Id->Length = -1;  // INTEGER takes no length: harmless
                   },
                   {"User-defined type \"zip\" has a negative length (-5)",
                    "Attribute \"name\" of entity \"customer\" has a negative length (-1)"}},
        TBreakCase{"TwoEntitiesWithOneId",
                   [](TSoundModel& s) {
                     // Orders takes customer's ID 1. IdChanged tells the list that the old ID was
                     // 2, so its look-up follows the change. The attributes of orders still carry
                     // EntityId 2; they are listed in creation order, "no" before the foreign-key
                     // column "id".
                     s.Orders->ID = s.Customer->ID;
                     s.Model.Entities.IdChanged(s.Orders, 2);
                   },
                   {"Two entities share the ID 1: \"customer\" and \"orders\"",
                    // orders' own ID now names no entity, so its children lose their owner
                    "Attribute \"no\" belongs to no entity (entity ID 2)",
                    "Attribute \"id\" belongs to no entity (entity ID 2)",
                    "Relationship \"places\" has no child entity (ID 2)"}},
        TBreakCase{
            "RelationshipTypeOutOfRange",
            [](TSoundModel& s) { s.Places->Type = 7; },
            {"Relationship \"places\" has the relationship type 7, which is none of 0 to 2"}},
        TBreakCase{"KeyTypeOutOfRange",
                   [](TSoundModel& s) { s.Places->KeyType = 9; },
                   {"Relationship \"places\" has the key type 9, which is none of 0 to 2"}},
        TBreakCase{"SelfIdentifying",
                   [](TSoundModel& s) {
                     // Making orders both parent and child of an identifying relationship is
                     // reported as one message, with no cycle message.
                     s.Places->Type = rtIdentifying;
                     s.Places->ParentEntityId = s.Orders->ID;
                   },
                   {"Relationship \"places\" identifies entity \"orders\" by itself"}},
        TBreakCase{
            "IdentifyingCycle",
            [](TSoundModel& s) {
              // Places becomes identifying and "back" leads from orders to customer, keyed by the
              // unique foreign-key column. The cycle is reported starting from customer.
              s.Places->Type = rtIdentifying;
              TRelace* back = s.Model.Relations.AddNew();
              back->Name = "back";
              back->ParentEntityId = s.Orders->ID;
              back->ChildEntityId = s.Customer->ID;
              back->Type = rtIdentifying;
              back->KeyType = ktUniqueAttribute;
              back->AttributeKeyId = s.ForeignKey()->ID;
              s.ForeignKey()->Unique = true;
            },
            {"Relationship \"back\" has no foreign-key column in entity \"customer\" for the key "
             "column \"id\" of entity \"orders\"",
             "Identifying relationships form a cycle: \"customer\" -> \"orders\" -> "
             "\"customer\""}},
        TBreakCase{"EmptyTableAndColumnNames",
                   [](TSoundModel& s) {
                     // A table name of only a blank counts as missing, just as the empty column
                     // name does.
                     s.Orders->TableName = " ";
                     s.Name->ColName = "";
                   },
                   {"Entity \"orders\" has no table name",
                    "Attribute \"name\" of entity \"customer\" has no column name"}}),
    [](const ::testing::TestParamInfo<TBreakCase>& p) { return std::string(p.param.Label); });

// A deep chain of identifying relationships is walked without recursion.
TEST(ModelChecksTest, LongIdentifyingChainEndingInACycle) {
  TSoundModel s;
  std::vector<TEntity*> chain;
  // 20000 entities joined by 19999 identifying relationships from t(i-1) to t(i). Their alternate
  // key belongs to customer, so the check may report other problems; only cycle messages are
  // counted.
  for (int i = 0; i < 20000; ++i) chain.push_back(s.Entity("t" + std::to_string(i)));
  for (std::size_t i = 1; i < chain.size(); ++i) {
    TRelace* r = s.Model.Relations.AddNew();
    r->Name = "r" + std::to_string(i);
    r->ParentEntityId = chain[i - 1]->ID;
    r->ChildEntityId = chain[i]->ID;
    r->Type = rtIdentifying;
    r->KeyType = ktAlternateKey;
    r->AttributeKeyId = s.Key->ID;
  }
  std::size_t cycles = 0;
  // rfind with position 0 is a starts-with test on each message.
  for (const std::string& m : Problems(s))
    if (m.rfind("Identifying relationships form a cycle", 0) == 0) ++cycles;
  EXPECT_EQ(0u, cycles);
  // Closing the chain from its last entity back to t0 makes one cycle of 20000 entities. The
  // counter is not reset, so 1 means no cycle before and exactly one now.
  TRelace* back = s.Model.Relations.AddNew();
  back->Name = "back";
  back->ParentEntityId = chain.back()->ID;
  back->ChildEntityId = chain.front()->ID;
  back->Type = rtIdentifying;
  back->KeyType = ktAlternateKey;
  back->AttributeKeyId = s.Key->ID;
  for (const std::string& m : Problems(s))
    if (m.rfind("Identifying relationships form a cycle: \"t0\" -> ", 0) == 0) ++cycles;
  EXPECT_EQ(1u, cycles);
}

// --- The run

class RunChecksTest : public ::testing::Test {
 protected:
  RunChecksTest() {
    // Each test gets its own folder under the temp directory, named by process ID and test name,
    // so parallel processes and tests share no files. The folder is cleared before use and removed
    // in the destructor.
    m_Folder = fs::temp_directory_path() /
               ("veltrand_checks_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_Folder);
    fs::create_directories(m_Folder);
    // The model's file sits in the test folder. The tests look for the relative output name
    // out.sql in that same folder.
    S.Model.FileName = (m_Folder / "shop.qex").string();
    // A single database-level template with one line, so a sound run has a script to save.
    TTemplate* t = S.Definition.LevelTemplates[tlDatabase].AddNew();
    t->Name = "createdatabase";
    t->Level = tlDatabase;
    t->Value = {"-- script"};
  }
  ~RunChecksTest() override { fs::remove_all(m_Folder); }

  TGenerationResult Generate() {
    TGenerationRun run(S.Model, &Pane);
    run.Options = GenerationOptionsFromModel(S.Model);
    run.Options.FileName = "out.sql";
    // The hook is installed on the run's generator only when a test has set one.
    if (BeforeMacro) run.Generator().OnBeforeMacro = BeforeMacro;
    return run.Run();
  }

  TSoundModel S;
  TTextMessagePane Pane;
  std::function<void()> BeforeMacro;
  fs::path m_Folder;
};

TEST_F(RunChecksTest, AnInconsistentModelGeneratesNothing) {
  // A first sound run must save, which proves the setup can write. The file is then removed, so
  // the final exists check speaks only for the failed run.
  EXPECT_EQ(TGenerationOutcome::Saved, Generate().Outcome);
  fs::remove(m_Folder / "out.sql");
  S.Places->ParentEntityId = 999;
  S.IndexItem->AttributeId = 998;
  const TGenerationResult r = Generate();
  EXPECT_EQ(TGenerationOutcome::Failed, r.Outcome);
  // The message starts with a fixed heading. Each problem follows after a "\r", which is why the
  // finds below include that character.
  EXPECT_EQ(0u, r.ErrorMessage.rfind("The model is inconsistent; no script was generated:\r", 0))
      << r.ErrorMessage;
  EXPECT_NE(std::string::npos,
            r.ErrorMessage.find("\rRelationship \"places\" has no parent entity (ID 999)"));
  EXPECT_NE(std::string::npos,
            r.ErrorMessage.find("\rAn item of index \"ix_name\" refers to the attribute ID 998"));
  EXPECT_FALSE(fs::exists(m_Folder / "out.sql"));
}

TEST_F(RunChecksTest, AnErrorShownDuringTheExpansionFailsTheRun) {
  // The template line is replaced by one IFF call. The hook shows an error before each macro, yet
  // the expansion itself would succeed; only the shown errors make the run fail.
  TTemplate* t = S.Definition.LevelTemplates[tlDatabase][0];
  t->Value = {"@IFF(TRUE, 'a', 'b')"};
  BeforeMacro = [] { ShowErrorMessage("Error on retrieving type."); };
  const TGenerationResult r = Generate();
  EXPECT_EQ(TGenerationOutcome::Failed, r.Outcome);
  EXPECT_EQ("Errors were reported during generation; no script was written", r.ErrorMessage);
  // Every error is shown as it comes (here before each of the two macros).
  EXPECT_EQ(std::vector<std::string>(2, "Error on retrieving type."), S.Ui.Texts());
  EXPECT_FALSE(fs::exists(m_Folder / "out.sql"));
  // The interaction in force is the one from before the run again.
  EXPECT_EQ(&S.Ui, &UserInteraction());
}

}  // namespace
