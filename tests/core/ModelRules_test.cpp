/*
 * Exercises the rule-driven parts of TModel: naming rules with placeholders, database defaults and
 * switches, interactive bulk resets, the modified notification, file locking and layered template
 * lookup. Each test builds a TModel on the stack and, where the definition matters, binds a
 * TFakeModelDefinition with BindDatabase. The reset tests queue answers in a
 * TScriptedUserInteraction before calling the reset, then check both the changed objects and the
 * recorded prompts. The template tests fill the definition's per-level lists and the model's own
 * Templates before calling FindTemplate or FindTemplateBelow.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/ModelTemplates.h"
#include "core/model.h"
#include "support/FakeModelDefinition.h"
#include "support/FileLocks.h"
#include "support/ModelFixture.h"
#include "support/RecordingModelListener.h"
#include "support/ScriptedUserInteraction.h"

namespace fs = std::filesystem;

// --- Naming rules ---

TEST(ModelNaming, TableNameForAppliesTheRuleThenTheDatabasesRules) {
  TFakeModelDefinition def;
  TModel model;
  // The placeholder matches whatever its case; before a definition is bound only the rule applies,
  // so the entity name comes through as written.
  model.RuleTableName = "T_%ENTNAME%";
  EXPECT_EQ("T_Order", model.TableNameFor("Order"));  // no definition: the rule alone
  // Once bound, the fake definition's rules run over the expanded text, here giving upper case
  // with spaces turned into underscores.
  model.BindDatabase(1, &def);
  EXPECT_EQ("T_ORDER_LINES", model.TableNameFor("Order Lines"));
  // A column rule can use the entity name as well as the attribute name, and mixed-case
  // placeholders still match.
  model.RuleColName = "%entname%_%AtrName%";
  EXPECT_EQ("ORDER_ID", model.ColumnNameFor("Id", "Order"));
  model.RuleDictName = "d_%dictname%";
  EXPECT_EQ("D_MONEY", model.DictNameFor("Money"));
}

// The limit applies to each inserted name, not to the whole result, so the rule's own brackets are
// extra.
TEST(ModelNaming, InsertedNamesAreCutTo255BytesOnACharacterBoundary) {
  TModel model;
  model.RuleTableName = "<%entname%>";
  // 254 ASCII bytes then a two-byte character: byte 255 would split it.
  const std::string name = std::string(254, 'a') + "\xC3\xA9" + "tail";
  // Keeping the two-byte character would make 256 bytes, so the cut falls before it at 254 and
  // everything after it is dropped.
  EXPECT_EQ("<" + std::string(254, 'a') + ">", model.TableNameFor(name));
  const std::string exact(255, 'b');
  // With plain one-byte characters the cut is exactly at 255, so the 256th byte 'c' is lost.
  EXPECT_EQ("<" + exact + ">", model.TableNameFor(exact + "c"));
}

TEST(ModelNaming, ExpandHelpersReplaceTheirPlaceholders) {
  TModel model;
  TEntity* customer = MakeEntity(model, "Customer");
  customer->TableName = "CUST";
  TEntity* order = MakeEntity(model, "Order");
  order->TableName = "ORD";
  TAttribute* a = MakeAttribute(model, *order, "Id");
  a->ColName = "ORD_ID";
  TRelace* r = CreateRelationship(model, customer->ID, order->ID, rtNonIdentifying);
  r->Name = "places";
  TIndex* ix = model.Indexes.AddNew();
  ix->EntityId = order->ID;
  ix->Name = "ix1";

  // %TableName% comes from the entity's TableName field and %entname% from its Name.
  EXPECT_EQ("pk_CUST_Customer", model.ExpandEntityText(*customer, "pk_%TableName%_%entname%"));
  EXPECT_EQ("ORD.ORD_ID", model.ExpandAttributeText(*a, "%tablename%.%colname%"));
  // Customer is the parent end and Order the child, so their table names fill the parent and child
  // placeholders in that order.
  EXPECT_EQ("fk_CUST_ORD_places",
            model.ExpandRelationshipText(*r, "fk_%parenttablename%_%childtablename%_%relname%"));
  // An index takes its table name from the entity named by EntityId.
  EXPECT_EQ("ORD_ix1", model.ExpandIndexText(*ix, "%tablename%_%INDEXNAME%"));
  ix->EntityId = 99;  // an entity that is not there reads as an empty table name
  EXPECT_EQ("_ix1", model.ExpandIndexText(*ix, "%tablename%_%indexname%"));
}

// --- Database binding and switches ---

TEST(ModelDatabase, TakeDatabaseDefaultsReadsTheDefinitionAlone) {
  TFakeModelDefinition def;
  def.ForeignKeyName = "fk_%relname%";
  // "1" and "-1" both read as true for a switch and "0" reads as false.
  def.DefinitionSwitches.SetString("lDriParUpdRestrict", "1");
  def.DefinitionSwitches.SetString("lDriParDelCascade", "-1");
  def.DefinitionSwitches.SetString("lDriChildUpdRestrict", "1");
  def.DefinitionSwitches.SetString("lDriParDelSetNull", "0");
  def.UserSwitches.SetString("lDriParUpdCascade", "1");  // not the definition's
  TModel model;
  model.UserVariables.SetString("lDriParDelSetDefault", "1");  // not either
  model.TakeDatabaseDefaults();                                // unbound: nothing changes
  // The default foreign-key name stays empty while no definition is bound.
  EXPECT_EQ("", model.DefaultPhRelName);
  model.BindDatabase(7, &def);
  EXPECT_EQ(7, model.DatabaseId);
  EXPECT_EQ(&def, model.Definition);
  model.TakeDatabaseDefaults();
  // The definition's foreign-key name is copied as it is, without expanding its placeholder.
  EXPECT_EQ("fk_%relname%", model.DefaultPhRelName);
  EXPECT_TRUE(model.DriParUpdRestrict);
  EXPECT_TRUE(model.DriParDelCascade);
  EXPECT_TRUE(model.DriChildUpdRestrict);
  EXPECT_FALSE(model.DriParDelSetNull);
  // The user switch set on the definition is not read by TakeDatabaseDefaults.
  EXPECT_FALSE(model.DriParUpdCascade);
  EXPECT_FALSE(model.DriParDelSetDefault);
  // Switches the definition does not mention all stay false.
  EXPECT_FALSE(model.DriParUpdSetNull || model.DriParUpdSetDefault || model.DriParDelRestrict ||
               model.DriChildInsRestrict);
}

TEST(ModelDatabase, UnboundModelReadsSwitchesFromItsOwnVariables) {
  TModel model;
  // A switch that has never been set reads as false.
  EXPECT_FALSE(model.DatabaseSwitch("lViewSupp"));
  model.UserVariables.SetString("lViewSupp", "-1");
  // The switch name is trimmed and matched without regard to case, and "-1" counts as on.
  EXPECT_TRUE(model.DatabaseSwitch(" LVIEWSUPP "));
  model.UserVariables.SetString("lViewSupp", "0");
  EXPECT_FALSE(model.DatabaseSwitch("lViewSupp"));
}

// --- Resets ---

namespace {

// Customer -> Order, Customer -> Invoice, Order -> Line.
class ResetTest : public ::testing::Test {
 protected:
  // Four entities and three non-identifying relationships named r1 to r3; Modified is cleared at
  // the end so each test sees only what the reset did.
  void SetUp() override {
    TEntity* customer = MakeEntity(model, "Customer");
    TEntity* order = MakeEntity(model, "Order");
    TEntity* invoice = MakeEntity(model, "Invoice");
    TEntity* line = MakeEntity(model, "Line");
    CreateRelationship(model, customer->ID, order->ID, rtNonIdentifying)->Name = "r1";
    CreateRelationship(model, customer->ID, invoice->ID, rtNonIdentifying)->Name = "r2";
    CreateRelationship(model, order->ID, line->ID, rtNonIdentifying)->Name = "r3";
    model.Modified = false;
  }
  // Names come back in the order of model.Relations, which the expected vectors take to be
  // creation order.
  std::vector<std::string> RelationNames() const {
    std::vector<std::string> names;
    for (const TRelace* r : model.Relations) names.push_back(r->Name);
    return names;
  }

  TScriptedUserInteraction ui;
  TModel model;
};

}  // namespace

// Yes confirms the opening warning, then All at r1's prompt applies the reset to r2 and r3 without
// asking, so exactly two messages are recorded.
TEST_F(ResetTest, AllAtTheFirstPromptRenamesEveryRelationshipWithoutAsking) {
  ui.Answer(TModalResult::Yes);
  ui.Answer(TModalResult::All);
  model.ResetRelationshipNames("%parententityname%_%childentityname%(%relname%)");
  EXPECT_EQ(
      (std::vector<std::string>{"Customer_Order(r1)", "Customer_Invoice(r2)", "Order_Line(r3)"}),
      RelationNames());
  ASSERT_EQ(2u, ui.Messages.size());
  EXPECT_EQ("Are you sure you want to reset all relationship name\rto default values ?",
            ui.Messages[0].Text);
  EXPECT_EQ(TMessageKind::Warning, ui.Messages[0].Kind);
  // The opening warning offers Yes, No and Cancel; the per-object prompt adds All.
  EXPECT_EQ(static_cast<TMsgButtons>(mbYes | mbNo | mbCancel), ui.Messages[0].Buttons);
  EXPECT_EQ("Are you sure you want to reset the relationship name in r1 to the default value?",
            ui.Messages[1].Text);
  EXPECT_EQ(static_cast<TMsgButtons>(mbYes | mbNo | mbCancel | mbAll), ui.Messages[1].Buttons);
  EXPECT_TRUE(model.Modified);
}

// Yes at the warning, Yes for r1, then Cancel at r2 stops the loop, so r3 is never asked about.
TEST_F(ResetTest, CancelAtTheSecondObjectLeavesTheFirstChangedAndTheRestAlone) {
  ui.Answer(TModalResult::Yes);
  ui.Answer(TModalResult::Yes);
  ui.Answer(TModalResult::Cancel);
  model.ResetForeignKeyNames("fk_new");
  EXPECT_EQ("fk_new", model.Relations[0]->FKConstraint);
  EXPECT_NE("fk_new", model.Relations[1]->FKConstraint);
  EXPECT_NE("fk_new", model.Relations[2]->FKConstraint);
  EXPECT_EQ(3u, ui.Messages.size());
  EXPECT_EQ(
      "Are you sure you want to reset the foreign key constraint name in r2 to the default value?",
      ui.Messages[2].Text);
  EXPECT_TRUE(model.Modified);
}

// Answers in order: the warning, then Customer, Order, Invoice and Line, alternating No and Yes.
TEST_F(ResetTest, NoSkipsOneObjectOnly) {
  ui.Answer(TModalResult::Yes);
  ui.Answer(TModalResult::No);
  ui.Answer(TModalResult::Yes);
  ui.Answer(TModalResult::No);
  ui.Answer(TModalResult::Yes);
  model.ResetPrimaryKeyNames("pk_x");
  std::vector<std::string> pks;
  // Keys are read in model.Entities order, which matches the order of the answers.
  for (const TEntity* e : model.Entities) pks.push_back(e->PKConstraint);
  EXPECT_NE("pk_x", pks[0]);
  EXPECT_EQ("pk_x", pks[1]);
  EXPECT_NE("pk_x", pks[2]);
  EXPECT_EQ("pk_x", pks[3]);
  // The primary-key prompt uses its own wording and quotes the entity name and the new value.
  EXPECT_EQ(
      "Do you really want to set constraint primary key of entity \"Customer\"\r\nto the default "
      "value \"pk_x\"?",
      ui.Messages[1].Text);
}

// No and Cancel at the warning are both tried; the storage stays empty and only the warning is
// shown, but Modified is set all the same.
TEST_F(ResetTest, AnythingButYesAtTheWarningChangesNothingButTheFlag) {
  for (TModalResult answer : {TModalResult::No, TModalResult::Cancel}) {
    model.Modified = false;
    ui.Messages.clear();
    ui.Answer(answer);
    model.ResetStorage({"tablespace big"});
    for (const TEntity* e : model.Entities) EXPECT_TRUE(e->Storage.empty());
    EXPECT_EQ(1u, ui.Messages.size());
    EXPECT_EQ("Are you sure you want to reset storage in all entities\rto default values ?",
              ui.Messages[0].Text);
    EXPECT_TRUE(model.Modified);
  }
  // After Yes and All every entity gets the new storage lines.
  ui.Answer(TModalResult::Yes);
  ui.Answer(TModalResult::All);
  model.ResetStorage({"tablespace big"});
  for (const TEntity* e : model.Entities) EXPECT_EQ(TStrings{"tablespace big"}, e->Storage);
}

// --- Modified flag ---

TEST(ModelModified, NotificationOnlyWhenTheFlagBecomesTrue) {
  TModel model;
  std::vector<std::string> log;
  // The listener appends "name:Modified" to the shared log each time it is told of a change.
  TRecordingModelListener listener("l", log);
  listener.Listen(model);
  model.SetModified(true);
  // Setting true again while already true sends no second notification.
  model.SetModified(true);
  EXPECT_EQ(1u, log.size());
  EXPECT_EQ(&model, listener.LastModel);
  // Clearing the flag sends no notification.
  model.SetModified(false);
  EXPECT_FALSE(model.Modified);
  EXPECT_EQ(1u, log.size());
  // The false-to-true step notifies again, giving the second log entry.
  model.SetModified(true);
  EXPECT_EQ((std::vector<std::string>{"l:Modified", "l:Modified"}), log);
}

// --- Lock ---

TEST(ModelLock, TakenAndReleasedOnlyWithTheSwitchOn) {
  // The process id in the file name keeps parallel test runs from sharing one lock file.
  const fs::path file =
      fs::temp_directory_path() / ("veltrand_lock_" + std::to_string(::getpid()) + ".qel");
  // The file has to exist; locking a missing file fails, as checked at the end.
  std::ofstream(file) << "x";
  TModel model;
  model.FileName = file.string();
  // With LockFiles off, Lock returns false and takes no lock.
  EXPECT_FALSE(model.Lock());  // switch off
  EXPECT_FALSE(model.IsLocked());
  // OthersCanLock checks from outside the model whether the file is free.
  EXPECT_TRUE(OthersCanLock(file));

  model.LockFiles = true;
  EXPECT_TRUE(model.Lock());
  EXPECT_TRUE(model.IsLocked());
  EXPECT_FALSE(OthersCanLock(file));
  EXPECT_TRUE(model.Lock());  // locking again changes nothing
  model.Unlock();
  EXPECT_FALSE(model.IsLocked());
  EXPECT_TRUE(OthersCanLock(file));
  model.Unlock();  // unlocking again changes nothing

  {
    // The second model lives in its own scope so its destructor runs before the check that
    // follows.
    TModel second;
    second.FileName = file.string();
    second.LockFiles = true;
    ASSERT_TRUE(second.Lock());
    model.LockFiles = true;
    EXPECT_FALSE(model.Lock());  // held by another model
  }                              // destroying the holder releases it
  EXPECT_TRUE(OthersCanLock(file));

  // A file that does not exist cannot be locked even with the switch on.
  model.FileName = (file.string() + ".missing");
  EXPECT_FALSE(model.Lock());
  fs::remove(file);
}

// --- Templates ---

namespace {

class ModelTemplateLookupTest : public ::testing::Test {
 protected:
  // The definition is bound so that its per-level template lists are searched.
  void SetUp() override { model.BindDatabase(1, &def); }
  // Appends a template with a single line of text; parent is the owning object id, used for
  // entity-level templates and 0 otherwise.
  TTemplate* AddTo(TTemplateList& list, const std::string& name, std::uint8_t level,
                   const std::string& text, std::int32_t parent = 0) {
    TTemplate* t = list.AddNew();
    t->Name = name;
    t->Level = level;
    t->IdParent = parent;
    t->Value = {text};
    return t;
  }
  // Shows the first line of a found template, or "(none)" so that a null result prints readably in
  // a failure.
  std::string Text(const TTemplate* t) const { return t ? t->Value.at(0) : "(none)"; }

  TFakeModelDefinition def;
  TModel model;
};

}  // namespace

TEST_F(ModelTemplateLookupTest, EachLevelAndTheSearchThatReportsWhereItFound) {
  // One "Body" template at every level, spelled with different case and spacing, to show that
  // names are trimmed and compared without case.
  AddTo(def.LevelTemplates[tlSystem], "Body", tlSystem, "system");
  AddTo(def.LevelTemplates[tlUserSystem], "body", tlUserSystem, "user system");
  AddTo(def.LevelTemplates[tlDatabase], " BODY ", tlDatabase, "database");
  AddTo(def.LevelTemplates[tlUserDatabase], "Body", tlUserDatabase, "user database");
  AddTo(model.Templates, "Body", tlModel, "model");
  AddTo(model.Templates, "Body", tlEntity, "entity 2", 2);
  AddTo(model.Templates, "Body", tlEntity, "entity 3", 3);

  // Asking for a level returns that level's template, and the entity level picks the one whose
  // parent is the id passed in, 3 here, rather than entity 2.
  const struct {
    int Level;
    const char* Expected;
  } cases[] = {{tlSystem, "system"},     {tlUserSystem, "user system"},
               {tlDatabase, "database"}, {tlUserDatabase, "user database"},
               {tlModel, "model"},       {tlEntity, "entity 3"}};
  for (const auto& c : cases) {
    int found = -1;
    // found reports the level where the template came from.
    EXPECT_EQ(c.Expected, Text(FindTemplate(model, "body", c.Level, 3, &found))) << c.Level;
    EXPECT_EQ(c.Level, found);
  }

  int found = -1;
  // tlError searches every level from the most specific down, so the entity template for parent 3
  // comes first.
  EXPECT_EQ("entity 3", Text(FindTemplate(model, "Body", tlError, 3, &found)));
  EXPECT_EQ(tlEntity, found);
  EXPECT_EQ("model",
            Text(FindTemplate(model, "Body", tlError, 9, &found)));  // no entity 9 template
  EXPECT_EQ(tlModel, found);
  // A name found at no level gives nullptr.
  EXPECT_EQ(nullptr, FindTemplate(model, "Other", tlError, 3, &found));
}

// Only system, database, model and entity have a "T", so the other levels are passed over during
// the search.
TEST_F(ModelTemplateLookupTest, InheritingLookupsSeeTheNextLevelDown) {
  AddTo(def.LevelTemplates[tlSystem], "T", tlSystem, "system");
  AddTo(def.LevelTemplates[tlDatabase], "T", tlDatabase, "database");
  AddTo(model.Templates, "T", tlModel, "model");
  AddTo(model.Templates, "T", tlEntity, "entity", 1);
  int found = -1;
  // FindTemplateBelow starts one level under the given one, so from the entity level it finds the
  // model's template.
  EXPECT_EQ("model", Text(FindTemplateBelow(model, "T", tlEntity, 1, &found)));
  EXPECT_EQ(tlModel, found);
  EXPECT_EQ("database", Text(FindTemplateBelow(model, "T", tlModel, 1, &found)));  // skips level 3
  EXPECT_EQ(tlDatabase, found);
  EXPECT_EQ("system", Text(FindTemplateBelow(model, "T", tlDatabase, 1, &found)));
  EXPECT_EQ(tlSystem, found);
  // Nothing lies below the system level.
  EXPECT_EQ(nullptr, FindTemplateBelow(model, "T", tlSystem, 1, &found));
}

TEST_F(ModelTemplateLookupTest, DisabledTemplatesAndAMissingDefinitionAreSkipped) {
  AddTo(def.LevelTemplates[tlDatabase], "T", tlDatabase, "database");
  // A disabled template is ignored, so the full search falls through to the database level.
  AddTo(model.Templates, "T", tlModel, "model")->Enabled = false;
  int found = -1;
  EXPECT_EQ("database", Text(FindTemplate(model, "T", tlError, 0, &found)));
  EXPECT_EQ(tlDatabase, found);
  // Asked at the model level alone, the disabled template gives nullptr rather than a lower
  // level's.
  EXPECT_EQ(nullptr, FindTemplate(model, "T", tlModel));
  // Without a definition the definition-held levels cannot be reached, even when asked for
  // directly.
  model.Definition = nullptr;
  EXPECT_EQ(nullptr, FindTemplate(model, "T", tlError));
  EXPECT_EQ(nullptr, FindTemplate(model, "T", tlDatabase));
}
