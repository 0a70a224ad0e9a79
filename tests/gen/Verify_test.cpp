// The basic verification: each rule's message appears when the model breaks it and not
// otherwise, warnings only with "Show warnings", in rule order; the collector's members
// seen through the automation layer; the consistency diagnostics in expert mode.

#include "gen/Verify.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/AlterKey.h"
#include "core/AlterKeyItem.h"
#include "core/Attribute.h"
#include "core/DictType.h"
#include "core/Entity.h"
#include "core/Index.h"
#include "core/IndexItem.h"
#include "core/ModelEntities.h"
#include "core/Relace.h"
#include "core/Relationships.h"
#include "core/model.h"
#include "support/FakeModelDefinition.h"
#include "support/ScriptedUserInteraction.h"

namespace fs = std::filesystem;

namespace {

// customer (id key, name; index ix_name on name) and orders (no key, customer_id from the
// non-identifying relationship "places"); the database declares integrity, wants NOT NULL
// keys and unique index names, and has the key words ORDER and SELECT.
struct TVerifyModel {
  // Builds a model that passes every basic rule, so each rule case needs only its own change to
  // produce its message. The three switches turn on the checks that the SwitchOff and
  // NoIntegritySupport cases turn off again by setting them to 0.
  TVerifyModel() {
    // The model reads its switches through this pointer; Definition is declared before Model, so
    // it is built first and destroyed last.
    Model.Definition = &Definition;
    Definition.DefinitionSwitches.SetInteger("lPkNotNull", 1);
    Definition.DefinitionSwitches.SetInteger("lDRISupp", 1);
    Definition.DefinitionSwitches.SetInteger("lIndexNameUnique", 1);
    Integer = Definition.AddType("Integer", "INTEGER");
    Customer = Entity("customer");
    Id = Column(*Customer, "id");
    Id->SetPK(true);
    Id->NotNull = true;
    Name = Column(*Customer, "name");
    Orders = Entity("orders");
    No = Column(*Orders, "order_no");
    No->SetPK(true);
    No->NotNull = true;
    // CreateRelationship returns only the relationship, so the loop below finds the foreign key
    // attribute it added to orders by its RelationFkId, keeping the last match.
    Places = CreateRelationship(Model, Customer->ID, Orders->ID, rtNonIdentifying);
    Places->Name = "places";
    Places->FKConstraint = "fk_%relname%";
    for (TAttribute* a : Model.Attributes)
      if (a->RelationFkId == Places->ID) Fk = a;
    Fk->Name = Fk->ColName = "customer_id";
    Index = AddIndex(*Customer, "ix_name", Name);
    // Key words match regardless of case and surrounding spaces: " select " catches "Select" and
    // "select" in the cases below, and "ORDER" catches "order".
    Verify.KeyWords = {"ORDER", " select "};
  }
  // Name and table name start equal, and every entity gets a PK constraint template, so the
  // constraint names are filled in for the PK checks.
  TEntity* Entity(const std::string& name) {
    TEntity* e = AddEntity(Model);
    e->Name = e->TableName = name;
    e->PKConstraint = "pk_%tablename%";
    return e;
  }
  // Every column gets the Integer type.
  TAttribute* Column(TEntity& e, const std::string& name) {
    TAttribute* a = AddAttributeFor(Model, e);
    a->Name = a->ColName = name;
    a->DataTypeId = Integer->ID;
    return a;
  }
  // With on null the index has no items, which IndexRules uses to get the "is empty" error.
  TIndex* AddIndex(TEntity& e, const std::string& name, TAttribute* on) {
    TIndex* x = Model.Indexes.AddNew();
    x->Name = name;
    x->EntityId = e.ID;
    if (on) {
      TIndex_Item* item = Model.IndexItems.AddNew();
      item->IndexId = x->ID;
      item->AttributeId = on->ID;
    }
    return x;
  }
  // Clear first, so Messages hold only this run's lines; the warnings flag decides whether
  // warnings are reported and counted.
  TStrings Run(bool warnings) {
    Verify.ShowWarnings = warnings;
    Verify.Clear();
    Verify.VerifyBasic();
    return Verify.Messages;
  }

  // Declared first, so it is built before and destroyed after every other member.
  TScriptedUserInteraction Ui;
  TFakeModelDefinition Definition;
  TModel Model;
  // Verify is built from Model, so it must be declared after it.
  TVerify Verify{Model};
  TDataType* Integer;
  TEntity* Customer;
  TEntity* Orders;
  TAttribute* Id;
  TAttribute* Name;
  TAttribute* No;
  // Stays null until the constructor's loop finds the relationship's foreign key.
  TAttribute* Fk = nullptr;
  TRelace* Places;
  TIndex* Index;
};

// A sound model gives no lines, VerifyBasic returns true, and the counters stay zero.
TEST(VerifyBasic, SoundModelIsClean) {
  TVerifyModel m;
  EXPECT_EQ(m.Run(true), TStrings{});
  // A second run without Clear also finds nothing, so the counts below cover both runs.
  EXPECT_TRUE(m.Verify.VerifyBasic());
  EXPECT_EQ(m.Verify.CountErrors + m.Verify.CountWarnings + m.Verify.CountHints, 0);
}

// One rule: a change to a fresh model and the exact lines expected, in order, with warnings shown
// and hidden.
struct TRuleCase {
  const char* Name;
  std::function<void(TVerifyModel&)> Break;
  TStrings WithWarnings;     // the lines with "Show warnings"
  TStrings WithoutWarnings;  // and without
};

TDictType* AddType(TVerifyModel& m, const std::string& name, const std::string& physical) {
  TDictType* t = m.Model.DictTypes.AddNew();
  t->Name = name;
  t->DictName = physical;
  return t;
}

// Built once, on first call, and shared by every run of the loop below.
const std::vector<TRuleCase>& RuleCases() {
  static const std::vector<TRuleCase> cases = {
      {"TypeKeyWord",
       [](TVerifyModel& m) { AddType(m, "ord", "Order"); },
       {"Warnings - User Defined Type item \"Order\" is a key word"},
       {}},
      {"TypeNames",
       [](TVerifyModel& m) {
         // Names are compared ignoring case and outer spaces: "money" and " MONEY" share a name,
         // and "t_money" and "T_Money " share a physical name. Each clash is reported once under
         // the first type's name, whether or not warnings are shown.
         AddType(m, "money", "t_money");
         AddType(m, " MONEY", "t_cash");
         AddType(m, "cash", "T_Money ");
       },
       {"Errors - Identical name of User Defined Type items money",
        "Errors - Identical physical name of User Defined Type items money"},
       {"Errors - Identical name of User Defined Type items money",
        "Errors - Identical physical name of User Defined Type items money"}},
      {"TableKeyWord",
       [](TVerifyModel& m) { m.Orders->TableName = "order"; },
       {"Warnings - Table name \"order\" is a key word"},
       {}},
      {"PkConstraintKeyWord",
       [](TVerifyModel& m) { m.Orders->PKConstraint = "Select"; },
       {"Warnings - PK constraint name \"Select\" in entity \"orders\" is a key word."},
       {}},
      {"EntityNamesAndTableNames",
       [](TVerifyModel& m) {
         // Both the name and the table name clash with customer. The table message quotes the
         // first entity's table name and both entity names as written.
         m.Orders->Name = "Customer";
         m.Orders->TableName = "CUSTOMER";
       },
       {"Errors - Identical name of entities customer",
        "Errors - Identical table name \"customer\" of entities \"customer\" and \"Customer\""},
       {"Errors - Identical name of entities customer",
        "Errors - Identical table name \"customer\" of entities \"customer\" and \"Customer\""}},
      {"EntityDuplicityOff",
       [](TVerifyModel& m) {
         // With the entity check off, the equal names are not reported, and the table names still
         // differ.
         m.Orders->Name = "customer";
         m.Verify.EntityDuplicity = false;
       },
       {},
       {}},
      {"PkConstraintNames",
       [](TVerifyModel& m) {
         // PK constraint names are compared only when CheckPkConstraint is on (off by default, as
         // the automation test reads). "pk_%entname%" for customer and "PK_customer" both become
         // "pk_customer" ignoring case.
         m.Verify.CheckPkConstraint = true;
         m.Customer->PKConstraint = "pk_%entname%";
         m.Orders->PKConstraint = "PK_customer";
       },
       {"Errors - Indentical constraint name of the primary key \"pk_customer\" in entities "
        "\"customer\" and \"orders\""},
       {"Errors - Indentical constraint name of the primary key \"pk_customer\" in entities "
        "\"customer\" and \"orders\""}},
      {"PkConstraintsNotCompared",
       [](TVerifyModel& m) {
         // Equal constraints are not reported here because CheckPkConstraint is left at its
         // default.
         m.Customer->PKConstraint = "pk";
         m.Orders->PKConstraint = "pk";
       },
       {},
       {}},
      {"AttributeKeyWords",
       [](TVerifyModel& m) {
         // Each name hits a key word, so four warnings come in the order column, unique, default,
         // check.
         m.Name->ColName = "order";
         m.Name->UniqueConstraint = "order";
         m.Name->DefaultConstraint = "select";
         m.Name->CheckConstraint = "ORDER";
       },
       {"Warnings - Column name \"order\" in entity \"customer\" is a key word.",
        "Warnings - Unique constraint name \"order\" of attribute \"name\" in entity \"customer\" "
        "is a key word.",
        "Warnings - Default constraint name \"select\" of attribute \"name\" in entity "
        "\"customer\" is a key word.",
        "Warnings - Check constraint name \"ORDER\" of attribute \"name\" in entity \"customer\" "
        "is a key word."},
       {}},
      {"MoreForeignKeySources",
       [](TVerifyModel& m) { m.Fk->AttrFkIds = {m.Id->ID}; },
       {"Warnings - Attribute \"customer_id\" in entity \"orders\" is a foreign key for more "
        "primary keys."},
       {}},
      {"KeyNotNull",
       [](TVerifyModel& m) { m.Id->NotNull = false; },
       {"Errors - Key attribute \"id\" in entity \"customer\" is not set to NOT NULL."},
       {"Errors - Key attribute \"id\" in entity \"customer\" is not set to NOT NULL."}},
      {"KeyNotNullSwitchOff",
       [](TVerifyModel& m) {
         // With lPkNotNull at 0, a nullable key attribute is accepted.
         m.Id->NotNull = false;
         m.Definition.DefinitionSwitches.SetInteger("lPkNotNull", 0);
       },
       {},
       {}},
      {"ColumnAndAttributeNames",
       [](TVerifyModel& m) {
         // " NAME " and "Name" clash with the existing name on both the column and the attribute
         // name; the column message comes first.
         TAttribute* a = m.Column(*m.Customer, " NAME ");
         a->ColName = "Name";
       },
       {"Errors - Identical column name \"name\" in entity \"customer\"",
        "Errors - Identical attribute name \"name\" in entity \"customer\""},
       {"Errors - Identical column name \"name\" in entity \"customer\"",
        "Errors - Identical attribute name \"name\" in entity \"customer\""}},
      {"RoleNamesTellAttributesApart",
       [](TVerifyModel& m) {
         // The equal attribute name "name" is not reported, since the role name sets this
         // attribute apart; its column name differs too.
         TAttribute* a = m.Column(*m.Customer, "name");
         a->ColName = "parent_name";
         a->RoleName = "parent_name";
       },
       {},
       {}},
      {"NoKey",
       [](TVerifyModel& m) { m.Id->SetPK(false); },
       {"Warnings - No primary key in entity \"customer\""},
       {}},
      {"EmptyEntity",
       [](TVerifyModel& m) { m.Entity("note"); },
       {"Warnings - No primary key in entity \"note\"", "Errors - Entity \"note\" is empty"},
       {"Errors - Entity \"note\" is empty"}},
      {"IndexRules",
       [](TVerifyModel& m) {
         // The index renamed to a key word also clashes with "order " ignoring case and spaces,
         // and both are clustered.
         m.Index->Name = "Order";
         m.Index->Clustered = true;
         // With no items this index is also reported as empty, and the same clash shows again in
         // the cross-entity check with customer on both sides.
         TIndex* second = m.AddIndex(*m.Customer, "order ", nullptr);
         second->Clustered = true;
         // An index marked non-standard has no items but adds no line.
         TIndex* expression = m.AddIndex(*m.Customer, "ix_expr", nullptr);
         expression->Standard = false;
       },
       {"Warnings - Index name \"Order\" in entity \"customer\" is a key word.",
        "Errors - Identical index name \"Order\" in entity \"customer\"",
        "Warnings - Entity \"customer\" contains to CLUSTERED indexes (Order + order )",
        "Warnings - Index name \"order \" in entity \"customer\" is a key word.",
        "Errors - Index \"order \" in entity \"customer\" is empty",
        "Errors - Identical indexes \"Order\" in entities \"customer\" and \"customer\""},
       {"Errors - Identical index name \"Order\" in entity \"customer\"",
        "Errors - Index \"order \" in entity \"customer\" is empty",
        "Errors - Identical indexes \"Order\" in entities \"customer\" and \"customer\""}},
      {"IndexNamesAcrossEntities",
       [](TVerifyModel& m) { m.AddIndex(*m.Orders, "IX_NAME", m.No); },
       {"Errors - Identical indexes \"ix_name\" in entities \"customer\" and \"orders\""},
       {"Errors - Identical indexes \"ix_name\" in entities \"customer\" and \"orders\""}},
      {"IndexNamesAcrossEntitiesSwitchOff",
       [](TVerifyModel& m) {
         // With lIndexNameUnique at 0, the case-insensitive clash between ix_name and IX_NAME in
         // different entities is not reported.
         m.AddIndex(*m.Orders, "IX_NAME", m.No);
         m.Definition.DefinitionSwitches.SetInteger("lIndexNameUnique", 0);
       },
       {},
       {}},
      {"IdentifyingOptionalParent",
       [](TVerifyModel& m) {
         // Identifying with PartialityParent 1 is reported as incorrect partiality.
         m.Places->Type = rtIdentifying;
         m.Places->PartialityParent = 1;
       },
       {"Warnings - Relationship \"places\" contains incorrect partiality against entity "
        "\"customer\""},
       {}},
      {"SetNullOnNotNull",
       [](TVerifyModel& m) {
         // SET NULL on a NOT NULL foreign key is a warning, so it disappears without warnings.
         m.Fk->NotNull = true;
         m.Places->ParentDeleteIntegrity = irSetNull;
       },
       {"Warnings - Relationship \"places\" has integrity SET NULL to attribute \"customer_id\" "
        "in entity \"orders\", that is NOT NULL"},
       {}},
      {"SetDefaultWithoutDefault",
       [](TVerifyModel& m) { m.Places->ParentUpdateIntegrity = irSetDefault; },
       {"Errors - Relationship \"places\" has integrity SET DEFAULT to attribute \"customer_id\" "
        "in entity \"orders\", that has no DEFAULT value"},
       {"Errors - Relationship \"places\" has integrity SET DEFAULT to attribute \"customer_id\" "
        "in entity \"orders\", that has no DEFAULT value"}},
      {"SetDefaultWithDefault",
       [](TVerifyModel& m) {
         // A DEFAULT value on the foreign key satisfies SET DEFAULT, so nothing is reported.
         m.Places->ParentUpdateIntegrity = irSetDefault;
         m.Fk->Default = "0";
       },
       {},
       {}},
      {"KeyFromNonIdentifying",
       [](TVerifyModel& m) { m.Fk->SetPK(true); },
       {"Warnings - Attribute \"customer_id\" in entity \"orders\" is a part of primary key and "
        "also a foreign key of a non-identifying relationship \"places\"."},
       {}},
      {"RelationshipRules",
       [](TVerifyModel& m) {
         // With no name, the relationship is reported by its two entities, and its key-word FK
         // constraint is quoted as "customer - orders".
         m.Places->Name = "";
         m.Places->FKConstraint = "order";
         // The second relationship's "ORDER" clashes with "order" ignoring case; the duplicate is
         // reported once, between the two key-word warnings.
         TRelace* second = CreateRelationship(m.Model, m.Customer->ID, m.Orders->ID, rtInformative);
         second->FKConstraint = "ORDER";
       },
       {"Warnings - Relationship between \"customer\" and \"orders\" has no name",
        "Warnings - Foreign key constraint name \"customer - orders\" in relation \"order\" is a "
        "key word.",
        "Errors - Duplicate relationship constraint \"order\"",
        "Warnings - Foreign key constraint name \"customer - orders\" in relation \"ORDER\" is a "
        "key word."},
       {"Errors - Duplicate relationship constraint \"order\""}},
      {"DuplicateRelationshipNames",
       [](TVerifyModel& m) {
         // "Places" clashes with "places" ignoring case; the distinct constraint leaves only the
         // name clash.
         TRelace* second = CreateRelationship(m.Model, m.Customer->ID, m.Orders->ID, rtInformative);
         second->Name = "Places";
         second->FKConstraint = "fk_other";
       },
       {"Errors - Duplicate relationship \"places\""},
       {"Errors - Duplicate relationship \"places\""}},
      {"RelationshipChecksOff",
       [](TVerifyModel& m) {
         // Both the name and the constraint template duplicate the first relationship, and the two
         // flags silence both checks.
         TRelace* second = CreateRelationship(m.Model, m.Customer->ID, m.Orders->ID, rtInformative);
         second->Name = "places";
         second->FKConstraint = "fk_%relname%";
         m.Verify.RelationshipDuplicity = false;
         m.Verify.CheckDuplFKConstraints = false;
       },
       {},
       {}},
      {"NoIntegritySupport",
       [](TVerifyModel& m) {
         // Without lDRISupp, neither the missing name nor SET DEFAULT without a default is
         // reported.
         m.Definition.DefinitionSwitches.SetInteger("lDRISupp", 0);
         m.Places->Name = "";
         m.Places->ParentUpdateIntegrity = irSetDefault;
       },
       {},
       {}},
      {"ErdOff",
       [](TVerifyModel& m) {
         // With VerifyErd off, the empty entity gives neither the error nor the warning.
         m.Verify.VerifyErd = false;
         m.Entity("note");
       },
       {},
       {}},
  };
  return cases;
}

// Each case breaks two fresh models, one checked with warnings and one without; SCOPED_TRACE names
// the case in failures.
TEST(VerifyBasic, EachRuleReportsWhatItShould) {
  for (const TRuleCase& c : RuleCases()) {
    SCOPED_TRACE(c.Name);
    TVerifyModel with;
    c.Break(with);
    EXPECT_EQ(with.Run(true), c.WithWarnings);
    TVerifyModel without;
    c.Break(without);
    EXPECT_EQ(without.Run(false), c.WithoutWarnings);
    // Hidden warnings are also not counted.
    EXPECT_EQ(without.Verify.CountWarnings, 0);
  }
}

// Duplicates found through different names come pair by pair, in the order of the entities
// and, for one entity, of the later entities it matches.
TEST(VerifyBasic, DuplicatePairsComeInModelOrder) {
  TVerifyModel m;
  // New entities have no columns; only their name, table name and empty PK constraint matter here.
  const auto add = [&m](const std::string& name, const std::string& table) {
    TEntity* e = m.Entity(name);
    e->TableName = table;
    e->PKConstraint.clear();
  };
  // The entities are dup "t_a", other "T_A", DUP "t_x", x " t_a ". dup matches other by table, DUP
  // by name and x by table, in that order, and then other matches x by table, quoting its own
  // "T_A".
  add("dup", "t_a");
  add("other", "T_A");
  add("DUP", "t_x");
  add("x", " t_a ");
  TStrings identical;
  // Only the "Identical" lines are kept; the entities are also empty and have no key, which adds
  // other lines.
  for (const std::string& line : m.Run(false))
    if (line.rfind("Errors - Identical", 0) == 0) identical.push_back(line);
  EXPECT_EQ(identical,
            (TStrings{
                "Errors - Identical table name \"t_a\" of entities \"dup\" and \"other\"",
                "Errors - Identical name of entities dup",
                "Errors - Identical table name \"t_a\" of entities \"dup\" and \"x\"",
                "Errors - Identical table name \"T_A\" of entities \"other\" and \"x\"",
            }));
}

// One empty entity gives one error and one hidden-by-default warning, so VerifyBasic returns
// false.
TEST(VerifyBasic, CountsAndAnswerFollowTheLines) {
  TVerifyModel m;
  m.Entity("note");
  m.Verify.ShowWarnings = true;
  EXPECT_FALSE(m.Verify.VerifyBasic());
  EXPECT_EQ(m.Verify.CountErrors, 1);
  EXPECT_EQ(m.Verify.CountWarnings, 1);
  // A second run adds to the counts; the answer concerns the call alone.
  m.Verify.AddHint("look");
  EXPECT_EQ(m.Verify.CountHints, 1);
  EXPECT_EQ(m.Verify.Messages.back(), "Hints - look");
  // The counts are not reset between runs: after the empty entity (added last) is removed, the run
  // finds no errors and returns true, while CountErrors keeps the 5 set here.
  m.Verify.CountErrors = 5;
  m.Model.Entities.Delete(m.Model.Entities.Count() - 1);
  EXPECT_TRUE(m.Verify.VerifyBasic());
  EXPECT_EQ(m.Verify.CountErrors, 5);
}

// Every key word of each shipped definition, used as a column name, gives the warning.
TEST(VerifyBasic, ShippedKeyWordsAreRecognised) {
  // Reads each database's keywords.txt from the data tree.
  const fs::path root = fs::path(VELTRAND_TEST_DATA_DIR) / ".." / ".." / "data" / "definitions";
  for (const char* database : {"postgresql", "mariadb", "sqlite"}) {
    SCOPED_TRACE(database);
    std::ifstream in(root / database / "keywords.txt");
    ASSERT_TRUE(in) << "no key words";
    TStrings words;
    // Blank lines and lines starting with '#' after trimming are skipped, and each word is stored
    // trimmed.
    for (std::string line; std::getline(in, line);)
      if (!Trim(line).empty() && Trim(line)[0] != '#') words.push_back(Trim(line));
    ASSERT_FALSE(words.empty());
    TVerifyModel m;
    m.Verify.KeyWords = words;
    // Each word, lowercased, becomes the column name and must give exactly one warning, so
    // matching ignores case. ASSERT stops at the first word that fails.
    for (const std::string& w : words) {
      m.Name->ColName = LowerCase(w);
      m.Verify.Clear();
      m.Verify.VerifyBasic();
      ASSERT_EQ(m.Verify.Messages, TStrings{"Warnings - Column name \"" + LowerCase(w) +
                                            "\" in entity \"customer\" is a key word."})
          << w;
    }
    // A column name that is not a key word makes the model sound again.
    m.Name->ColName = "customer_name_not_reserved";
    EXPECT_EQ(m.Run(true), TStrings{});
  }
}

TEST(TVerifyMembers, ScriptsSeeTheCollector) {
  TVerifyModel m;
  std::vector<std::string> shown;
  int cleared = 0;
  // OnOutput receives every line as it is added, prefix included, and OnClear counts the calls to
  // Clear.
  m.Verify.OnOutput = [&](const std::string& line) { shown.push_back(line); };
  m.Verify.OnClear = [&] { ++cleared; };
  Variant r;
  // Each of AddError, AddWarning and Writeln is called through CallByName; Writeln's line has no
  // prefix.
  ASSERT_EQ(m.Verify.CallByName("AddError", DISPATCH_METHOD, {Variant::String("bad")}, nullptr),
            S_OK);
  ASSERT_EQ(m.Verify.CallByName("AddWarning", DISPATCH_METHOD, {Variant::String("odd")}, nullptr),
            S_OK);
  ASSERT_EQ(m.Verify.CallByName("Writeln", DISPATCH_METHOD, {Variant::String("plain")}, nullptr),
            S_OK);
  EXPECT_EQ(shown, (std::vector<std::string>{"Errors - bad", "Warnings - odd", "plain"}));
  // The error added above makes CountErrors 1; a property put then writes the field directly.
  ASSERT_EQ(m.Verify.CallByName("CountErrors", DISPATCH_PROPERTYGET, {}, &r), S_OK);
  EXPECT_EQ(r.AsInt(), 1);
  ASSERT_EQ(m.Verify.CallByName("CountErrors", DISPATCH_PROPERTYPUT, {Variant::Int(0)}, nullptr),
            S_OK);
  EXPECT_EQ(m.Verify.CountErrors, 0);
  // Member names match regardless of case; CheckPkConstraint defaults to false, and
  // CheckDuplFKConstraints and BasicVerification to true.
  ASSERT_EQ(m.Verify.CallByName("checkpkconstraint", DISPATCH_PROPERTYGET, {}, &r), S_OK);
  EXPECT_FALSE(r.AsBool());
  ASSERT_EQ(m.Verify.CallByName("CheckDuplFKConstraints", DISPATCH_PROPERTYGET, {}, &r), S_OK);
  EXPECT_TRUE(r.AsBool());
  ASSERT_EQ(m.Verify.CallByName("BasicVerification", DISPATCH_PROPERTYGET, {}, &r), S_OK);
  EXPECT_TRUE(r.AsBool());
  // An empty entity makes VerifyBasic, called through dispatch, return false.
  m.Entity("note");
  ASSERT_EQ(m.Verify.CallByName("VerifyBasic", DISPATCH_METHOD, {}, &r), S_OK);
  EXPECT_FALSE(r.AsBool());
  // Clear runs OnClear once, empties Messages and resets CountWarnings.
  ASSERT_EQ(m.Verify.CallByName("Clear", DISPATCH_METHOD, {}, nullptr), S_OK);
  EXPECT_EQ(cleared, 1);
  EXPECT_TRUE(m.Verify.Messages.empty());
  EXPECT_EQ(m.Verify.CountWarnings, 0);
  ASSERT_EQ(m.Verify.CallByName("InterfaceName", DISPATCH_PROPERTYGET, {}, &r), S_OK);
  EXPECT_EQ(r.AsString(), "IVerification");
}

// TakeOptions copies the model's flags; RelationshipDuplicity, which is not set on the model here,
// stays true.
TEST(TVerifyOptions, TakenFromTheModel) {
  TVerifyModel m;
  m.Model.VerifyWarnings = false;
  m.Model.VerifyHints = true;
  m.Model.VerifyErd = false;
  m.Model.VerifyEntityDuplicity = false;
  m.Verify.TakeOptions(m.Model);
  EXPECT_FALSE(m.Verify.ShowWarnings);
  EXPECT_TRUE(m.Verify.ShowHints);
  EXPECT_FALSE(m.Verify.VerifyErd);
  EXPECT_FALSE(m.Verify.EntityDuplicity);
  EXPECT_TRUE(m.Verify.RelationshipDuplicity);
}

// Expert diagnostics add nothing to a sound model when ExpertMode is off; the rest runs with it
// on.
TEST(VerifyDiagnostics, OnlyInExpertMode) {
  TVerifyModel m;
  EXPECT_EQ(m.Run(true), TStrings{});
  m.Verify.ExpertMode = true;
  m.Model.FileVersion = "2.1";
  // An index item whose attribute id 999 is reported in an internal error line.
  TIndex_Item* stray = m.Model.IndexItems.AddNew();
  stray->IndexId = m.Index->ID;
  stray->AttributeId = 999;
  // An alternate key with EntityId 77, reported as not associated with an entity.
  TAlterKey* key = m.Model.AlterKeys.AddNew();
  key->Name = "ak";
  key->EntityId = 77;
  // The lines are the bracketed problem section, a row of 50 '=', counts of the model's
  // collections, and the saved version; the spacing in each count line is matched exactly.
  // Entities 2, Attributes 4 (id, name, order_no, customer_id) and Index it. 2 (ix_name's item
  // plus the stray one) come from the fixture.
  const TStrings lines = m.Run(true);
  const TStrings expected = {
      "Tady se objevi pripadne chyby zpusobene chybnou funkci verzi 0.98 a 0.981",
      "Konci vypis problemu z verzi 0.98 a 0.981",
      "Internal error 31 IndIt.id=" + std::to_string(stray->ID) + " IndIt.IdAtr=999",
      "Internal error 48, alternate key \"ak\" id \"" + std::to_string(key->ID) +
          "\" isn't associated with an entity",
      std::string(50, '='),
      "Entities 2 ",
      "Relationships 1 ",
      "Attributes 4 ",
      "Indexes 1 ",
      "Index it. 2 ",
      "Submodels 0 ",
      "Submod it. 2 ",
      "Stamps 0 ",
      "Text blocks 0 ",
      "Project.AlterKeys     1",
      "Project.AlterKeyItems 0",
      "Project.Listvars      0",
      "Project.Set.ListVars 3",
      "Project.Set.ListUserEditd 0",
      "Project.DataFlows 0",
      "Project.Processes 0",
      "Project.Terminators 0",
      "Projekt.DataStores 0",
      "Projekt.Permissions 0",
      "Projekt.UserRoleUser 0",
      "Last saved in version 2.1"};
  EXPECT_EQ(lines, expected);
}

// The line after the section's opening line names duplicate IDs in entities.
TEST(VerifyDiagnostics, DuplicateIdsAreNamed) {
  TVerifyModel m;
  m.Verify.ExpertMode = true;
  TEntity* copy = m.Entity("copy");
  // The copy takes customer's ID, and its key column keeps it from being reported as empty or
  // keyless.
  copy->ID = m.Customer->ID;
  TAttribute* x = m.Column(*copy, "x");
  x->SetPK(true);
  x->NotNull = true;
  const TStrings lines = m.Run(false);
  const auto start =
      std::find(lines.begin(), lines.end(),
                "Tady se objevi pripadne chyby zpusobene chybnou funkci verzi 0.98 a 0.981");
  ASSERT_NE(start, lines.end());
  // Makes sure start[1] and start[2] exist before they are read.
  ASSERT_LT(start + 2, lines.end());
  EXPECT_EQ(start[1], "Duplicitni ID v Entitach");
  EXPECT_EQ(start[2], "Konci vypis problemu z verzi 0.98 a 0.981");
}

}  // namespace
