// The context variables over a small model bound to a fake definition whose name
// conversion upper-cases and turns blanks into "_" and counts its calls:
//   ORDERS (ORD_ID pk, PRICE with default, check and constraint names, NOTE of type D_NOTE)
//   LINES  (LINE_NO pk, LINE_ORD fk from ORD_ID through R1)

#include "gen/ContextVariables.h"

#include <gtest/gtest.h>

#include <map>

#include "core/model.h"
#include "gen/gener2.h"
#include "support/FakeModelDefinition.h"
#include "support/ScriptedUserInteraction.h"

namespace {

// Wraps the fake definition's name conversion and tallies every input name in Conversions. A test
// can then tell whether a variable's value went through the conversion at all, not just what text
// came out.
class TCountingDefinition : public TFakeModelDefinition {
 public:
  // ConvertName is const in the base, so the tally lives in a mutable map. The count is taken
  // before delegating, so the converted text is exactly what the fake returns.
  std::string ConvertName(TNameKind kind, const std::string& name) const override {
    ++Conversions[name];
    return TFakeModelDefinition::ConvertName(kind, name);
  }
  // Keyed by the unconverted name. operator[] inserts 0 for an unseen name, so a test can read the
  // count of a name that was never converted.
  mutable std::map<std::string, int> Conversions;
};

// Gen is built from Model and Vars from Gen in the initializer list. Members are constructed in
// declaration order, so Model and Definition exist before Gen sees them and Gen exists before
// Vars. Reordering the member declarations would hand an unconstructed object to a constructor.
class ContextVariablesTest : public ::testing::Test {
 protected:
  // The whole model is built first; CopyModelLists and Install run only after every entity,
  // attribute, type and relation has been added.
  ContextVariablesTest() : Gen(Model), Vars(Gen) {
    Model.Definition = &Definition;
    Definition.AddType("Integer", "INTEGER");
    // The AddType calls give the type ids 1, 2 and 3 in this order (FindById(1) below returns
    // Integer). The extra flags decide what TYPSQL appends: PRICE gives DECIMAL(10,2) and D_NOTE
    // gives VARCHAR(40), while Integer stays bare.
    Definition.AddType("Decimal", "DECIMAL", true, true);
    Definition.AddType("Text", "VARCHAR", true);

    Orders = Model.Entities.AddNew();
    Orders->Name = "Order";
    Orders->TableName = "ORDERS";
    // The placeholders are replaced first and the result is then converted: "pk ORDERS of Order"
    // becomes PK_ORDERS_OF_ORDER in CONSTRAINTPKNAME.
    Orders->PKConstraint = "pk %tablename% of %entname%";
    // The trailing blanks and the empty second line are dropped: ENTDESCRIPTION reads "Orders
    // placed".
    Orders->Description = {"Orders placed  ", ""};
    OrdId = Column(Orders, "ORD_ID", 1, true);
    Price = Column(Orders, "PRICE", 2, false);
    Price->Length = 10;
    Price->Decimal = 2;
    Price->Default = "0";
    // The check text is replaced but not converted, so CHECK gives "PRICE >= 0" with its blanks
    // kept. The constraint names below are converted: "df PRICE" becomes DF_PRICE.
    Price->Check = "%colname% >= 0";
    Price->DefaultConstraint = "df %colname%";
    Price->UniqueConstraint = "uq %tablename% %colname%";
    // D_NOTE is based on type 3, Text. Its length and default are what NOTE reports when
    // user-defined types are treated as domains.
    Note = Model.DictTypes.AddNew();
    Note->Name = "D_NOTE";
    Note->DataTypeId = 3;
    Note->Length = 40;
    Note->Default = "'none'";
    Note->UserDataType = "note_t";
    NoteCol = Column(Orders, "NOTE", 3, false);
    NoteCol->DictTypeId = Note->ID;

    Lines = Model.Entities.AddNew();
    Lines->Name = "Line";
    Lines->TableName = "LINES";
    Column(Lines, "LINE_NO", 1, true);
    // LINE_ORD has the Integer type too. The two link ids set below make it the child key of R1,
    // which CHILDKEYS and the export-type lookup depend on.
    LineOrd = Column(Lines, "LINE_ORD", 1, false);
    R1 = Model.Relations.AddNew();
    R1->Name = "R1";
    R1->ParentEntityId = Orders->ID;
    R1->ChildEntityId = Lines->ID;
    R1->Type = rtNonIdentifying;
    // Gives FK_ORDERS_LINES_R1 once the parent and child table names are replaced and the result
    // is converted.
    R1->FKConstraint = "fk %parenttablename% %childtablename% %relname%";
    LineOrd->AttrFkId = OrdId->ID;
    LineOrd->RelationFkId = R1->ID;

    Gen.CopyModelLists();
    Vars.Install();
  }

  // NotNull follows the key flag, so only key columns are not null; PRICE therefore reports
  // NOTNULL as false.
  TAttribute* Column(TEntity* e, const std::string& name, std::int32_t type, bool pk) {
    TAttribute* a = Model.Attributes.AddNew();
    a->EntityId = e->ID;
    a->Name = name;
    a->ColName = name;
    a->DataTypeId = type;
    a->SetPK(pk);
    a->NotNull = pk;
    return a;
  }

  // The value a name resolves to; fails the test when the name is unknown.
  tpromenna Value(const std::string& name) {
    // Resolve pushes the value onto the stack. If the name is unknown, the expectation fails and
    // an empty stack yields a default tpromenna, so the calling test goes on to its remaining
    // checks.
    TZasobnik stack;
    EXPECT_TRUE(Vars.Resolve(name, stack)) << name;
    return stack.IsEmpty() ? tpromenna() : stack.Pop();
  }
  // Text and Bool also check the kind of the value, so a name that resolves with the wrong kind
  // fails even when its text looks right.
  std::string Text(const std::string& name) {
    const tpromenna v = Value(name);
    EXPECT_EQ(TValueKind::String, v.Kind) << name;
    return v.String;
  }
  bool Bool(const std::string& name) {
    const tpromenna v = Value(name);
    EXPECT_EQ(TValueKind::Boolean, v.Kind) << name;
    return v.Boolean;
  }
  // Returns the message of the ECalcError that Expand throws. It returns "(no error)" when
  // expansion succeeds, so tests compare the exact message text.
  std::string ErrorOf(const std::string& text) {
    try {
      Gen.Expand(text);
    } catch (const ECalcError& e) {
      return e.Message();
    }
    return "(no error)";
  }

  TScriptedUserInteraction Ui;
  TModel Model;
  TCountingDefinition Definition;
  // Gen and Vars depend on the members declared above them; see the fixture's constructor.
  TGenerator Gen;
  TContextVariables Vars;
  // These pointers refer to objects owned by Model's lists. They stay valid for the fixture's
  // lifetime because nothing is removed from those lists.
  TEntity* Orders = nullptr;
  TEntity* Lines = nullptr;
  TAttribute* OrdId = nullptr;
  TAttribute* Price = nullptr;
  TAttribute* NoteCol = nullptr;
  TAttribute* LineOrd = nullptr;
  TDictType* Note = nullptr;
  TRelace* R1 = nullptr;
};

// --- OBJECT.MEMBER

TEST_F(ContextVariablesTest, MemberOfAnObjectThatIsNotSetRaises) {
  // With no current table, a fixed name like TABLENAME expands to empty text, but a member of the
  // unset object throws. The message names the object in upper case.
  EXPECT_EQ("", Gen.Expand("TABLENAME"));
  EXPECT_EQ("Calling of an uninitializate COM object TABLE.", ErrorOf("TABLE.Name"));
  EXPECT_EQ("Calling of an uninitializate COM object IRELATION.", ErrorOf("IRELATION.ID"));
}

// Member names match whatever their case, and the I-prefixed name reaches the same object. ID
// comes back as a Real and ReadOnly as a Boolean.
TEST_F(ContextVariablesTest, MembersOfTheCurrentObjectsThroughAutomation) {
  Gen.Context().Table = Orders;
  Gen.Context().Column = Price;
  EXPECT_EQ("Order", Gen.Expand("TABLE.Name"));
  EXPECT_EQ("Order", Gen.Expand("ITABLE.name"));
  EXPECT_EQ("PRICE", Gen.Expand("COLUMN.NAME"));
  const tpromenna id = Value("TABLE.ID");
  EXPECT_EQ(TValueKind::Real, id.Kind);
  EXPECT_EQ(Orders->ID, id.Real);
  // The model is changed after Install and the member still shows the new value, so members are
  // read when resolved.
  Model.DatabaseId = 42;
  EXPECT_EQ(42, Value("MODEL.DatabaseId").Real);
  const tpromenna readOnly = Value("IMODEL.ReadOnly");
  EXPECT_EQ(TValueKind::Boolean, readOnly.Kind);
  EXPECT_TRUE(readOnly.Boolean);
}

TEST_F(ContextVariablesTest, UnknownMemberNamesTheObjectAfterTheMember) {
  Gen.Context().Table = Orders;
  // The member name is upper-cased in the message and comes before the object's name.
  EXPECT_EQ("Unknown method NOSUCH of COM object TABLE.", ErrorOf("TABLE.NoSuch"));
}

// Adds two read-only members so one test can check how result types map: a date result is refused
// with its type number in the message, and a bool becomes a Boolean.
class TDatedEntity : public TEntity {
 public:
  using TEntity::TEntity;

 protected:
  void DefineMembers() override {
    TEntity::DefineMembers();
    DeclareReadOnlyProperty("Stamp", KVST_DATE, [](Variant& r) { r = Variant::Date(1.5); });
    DeclareReadOnlyProperty("Flag", KVST_BOOL, [](Variant& r) { r = Variant::Bool(true); });
  }
};

TEST_F(ContextVariablesTest, MemberResultTypes) {
  // A stack object that lives only for this test. Context holds a plain pointer to it, so it must
  // not outlive the test.
  TDatedEntity dated(&Model);
  Gen.Context().Table = &dated;
  EXPECT_EQ("Variable TABLE.STAMP in an unsupported type 7.", ErrorOf("TABLE.Stamp"));
  const tpromenna flag = Value("TABLE.FLAG");
  EXPECT_EQ(TValueKind::Boolean, flag.Kind);
  EXPECT_TRUE(flag.Boolean);
}

// FOO is not an object name, so the whole dotted name is looked up as a user variable. When no
// user variable matches either, Resolve returns false.
TEST_F(ContextVariablesTest, UnlistedObjectNameFallsThroughToUserVariables) {
  Model.UserVariables.SetString("FOO.BAR", "x");
  EXPECT_EQ("x", Gen.Expand("FOO.BAR"));
  TZasobnik stack;
  EXPECT_FALSE(Vars.Resolve("BAR.BAZ", stack));
}

// --- Fixed names

TEST_F(ContextVariablesTest, TableNamesWithReplacementsAndConversion) {
  Gen.Context().Table = Orders;
  // The lines are joined with "\r". Placeholders match whatever their case (%TableName%), and the
  // result is not converted, so "Order" keeps its mixed case.
  Orders->UserTrigger = {"-- %TableName%", "-- %entname%"};
  Orders->Storage = {"ON %tablename%_space"};
  EXPECT_EQ("ORDERS", Text("TABLENAME"));
  EXPECT_EQ("Order", Text("ENTNAME"));
  EXPECT_EQ("PK_ORDERS_OF_ORDER", Text("CONSTRAINTPKNAME"));
  EXPECT_EQ("-- ORDERS\r-- Order", Text("USERTRIGGER"));
  EXPECT_EQ("-- ORDERS\r-- Order", Text("ENTITYOTHERS"));
  // The same rule holds for storage: replaced but not converted, so the lower-case "_space"
  // survives.
  EXPECT_EQ("ON ORDERS_space", Text("TABLESTORAGE"));
  EXPECT_EQ("Orders placed", Text("ENTDESCRIPTION"));
  // The key flag is read when resolved: once the only key column is unset, LEXISTSPK turns false.
  EXPECT_TRUE(Bool("EXISTPK"));
  OrdId->SetPK(false);
  EXPECT_FALSE(Bool("LEXISTSPK"));
}

TEST_F(ContextVariablesTest, ColumnNamesReadTheAttributeAndItsType) {
  Gen.Context().Table = Orders;
  Gen.Context().Column = Price;
  EXPECT_EQ("PRICE", Text("COLNAME"));
  // TYPE gives the type's name and TYPSQL its SQL text with the length and decimals. LENGTH and
  // DECIMAL come back as text, not numbers.
  EXPECT_EQ("Decimal", Text("TYPE"));
  EXPECT_EQ("DECIMAL(10,2)", Text("TYPSQL"));
  EXPECT_EQ("10", Text("LENGTH"));
  EXPECT_EQ("2", Text("DECIMAL"));
  EXPECT_EQ("0", Text("DEFAULT"));
  EXPECT_EQ("PRICE >= 0", Text("CHECK"));
  // EVALCHECK matches CHECK here because the check holds only a placeholder to replace.
  EXPECT_EQ("PRICE >= 0", Text("EVALCHECK"));
  EXPECT_EQ("DF_PRICE", Text("CONSTRAINTDEFAULT"));
  EXPECT_EQ("UQ_ORDERS_PRICE", Text("CONSTRAINTATRUNIQUE"));
  // DEFAULTEXIST is true because PRICE has a default of "0". ATRISDICT is false because PRICE has
  // no user-defined type.
  EXPECT_TRUE(Bool("DEFAULTEXIST"));
  EXPECT_FALSE(Bool("NOTNULL"));
  EXPECT_FALSE(Bool("ATRISDICT"));
}

// The check constraint name is empty without one, unconverted; the default constraint
// name goes through the conversion even when empty.
TEST_F(ContextVariablesTest, ConstraintIsEmptyWhileConstraintDefaultIsConverted) {
  Gen.Context().Table = Orders;
  Gen.Context().Column = OrdId;
  // The constructor has already converted names, so the tally is cleared and only this test's
  // calls are counted.
  Definition.Conversions.clear();
  EXPECT_EQ("", Text("CONSTRAINT"));
  EXPECT_FALSE(Bool("CONSTRAINTEXIST"));
  EXPECT_EQ(0, Definition.Conversions[""]);
  EXPECT_EQ("", Text("CONSTRAINTDEFAULT"));
  EXPECT_EQ(1, Definition.Conversions[""]);
  // Once a check constraint name is set, CONSTRAINTCHECK replaces it and converts it: "ck ORD_ID"
  // becomes CK_ORD_ID.
  OrdId->CheckConstraint = "ck %colname%";
  EXPECT_EQ("CK_ORD_ID", Text("CONSTRAINTCHECK"));
}

TEST_F(ContextVariablesTest, ColumnOfAUserDefinedTypeTakesTheTypesValues) {
  // The switch is set on Vars before any lookup; Context holds both the column and its type.
  Vars.Switches.DictAsDomains = true;
  Gen.Context().Table = Orders;
  Gen.Context().Column = NoteCol;
  Gen.Context().DictType = Note;
  // NOTE has no length of its own, so TYPSQL uses the type's base Text and its length of 40,
  // giving VARCHAR(40).
  EXPECT_EQ("VARCHAR(40)", Text("TYPSQL"));
  EXPECT_EQ("'none'", Text("DEFAULTVALUE"));
  EXPECT_EQ("note_t", Text("USERDATATYPE"));
  EXPECT_EQ("D_NOTE", Text("DICTNAME"));
  EXPECT_TRUE(Bool("ATTRISDICT"));
  // OverrideDefault lets the column's own default replace the type's, so DEFAULT reads 'own'
  // rather than 'none'.
  NoteCol->OverrideDefault = true;
  NoteCol->Default = "'own'";
  EXPECT_EQ("'own'", Text("DEFAULT"));
  // FORDICT alone: the type's own values.
  Gen.Context().Column = nullptr;
  EXPECT_EQ("'none'", Text("DEFAULT"));
  // ATRISDICT stays false while DictType is still set, so it needs a current column.
  EXPECT_FALSE(Bool("ATRISDICT"));
}

TEST_F(ContextVariablesTest, ForeignKeyOfATypeWithAnExportTypeIsDescribedWithIt) {
  // Integer is given an export type, Serial. LINE_ORD has the D_KEY type over Integer and is also
  // the foreign key of R1.
  TDataType* serial = Definition.AddType("Serial", "SERIAL");
  TDataType* integer = Definition.Types.FindById(1);
  integer->ExportToId = serial->ID;
  TDictType* key = Model.DictTypes.AddNew();
  key->Name = "D_KEY";
  key->DataTypeId = 1;
  LineOrd->DictTypeId = key->ID;
  Gen.Context().Table = Lines;
  Gen.Context().Column = LineOrd;
  // Being a foreign key, LINE_ORD is described by the export type: TYPE gives Serial and TYPSQL
  // gives SERIAL.
  EXPECT_EQ("Serial", Text("TYPE"));
  EXPECT_EQ("SERIAL", Text("TYPSQL"));
  // Clearing both link ids makes LINE_ORD an ordinary column, and it is then described by its own
  // Integer type.
  LineOrd->AttrFkId = 0;
  LineOrd->RelationFkId = 0;
  EXPECT_EQ("Integer", Text("TYPE"));
}

TEST_F(ContextVariablesTest, RelationshipNames) {
  Gen.Context().Table = Lines;
  Gen.Context().Relation = R1;
  Gen.Context().ParentTable = Orders;
  Gen.Context().ChildTable = Lines;
  // The foreign key name is built from the relation's template with the parent and child table
  // names. The key lists come from the LINE_ORD to ORD_ID link.
  EXPECT_EQ("R1", Text("RELNAME"));
  EXPECT_EQ("FK_ORDERS_LINES_R1", Text("FRELNAME"));
  EXPECT_EQ("ORD_ID", Text("PARENTKEYS"));
  EXPECT_EQ("LINE_ORD", Text("CHILDKEYS"));
  EXPECT_EQ("ORDERS", Text("PARENTTABLENAME"));
  EXPECT_EQ("LINES", Text("CHILDTABLENAME"));
  // R1 is given no cardinality; the variable comes back as a Real of -1.
  const tpromenna cardinality = Value("CARDINALITY");
  EXPECT_EQ(TValueKind::Real, cardinality.Kind);
  EXPECT_EQ(-1, cardinality.Real);
}

TEST_F(ContextVariablesTest, FixedCharactersFlagsAndModelValues) {
  Model.Stamp.ProjectName = "Shop";
  Model.Stamp.Created = 45000.25;  // 15 March 2023, 06:00
  Model.ScriptBefore = {"-- a", "-- b"};
  // RefreshTitle copies the stamp data into the variables, so PROJECTNAME and CREATEDDATE read
  // what was copied at this point.
  Vars.RefreshTitle();
  EXPECT_EQ("Shop", Text("PROJECTNAME"));
  EXPECT_EQ("2023-03-15", Text("CREATEDDATE"));
  EXPECT_EQ("06:00:00", ShortTimeText(45000.25));
  // The script lines are joined with "\r", as the trigger text is.
  EXPECT_EQ("-- a\r-- b", Text("BEFORESCRIPT"));
  EXPECT_EQ("'", Text("TR"));
  EXPECT_EQ("'", Text("C6"));
  // The + operator joins strings, so one expansion checks the five fixed characters in order.
  EXPECT_EQ("@%{}\"", Gen.Expand("C1 + C2 + C3 + C4 + C5"));
  EXPECT_EQ("", Text("HTMLIMAGESDIRECTORY"));
  // Indexes are added after Install and the flag still changes, so LINDEXEXIST is read when
  // resolved.
  EXPECT_FALSE(Bool("LINDEXEXIST"));
  Model.Indexes.AddNew();
  EXPECT_TRUE(Bool("LINDEXEXIST"));
  EXPECT_FALSE(Bool("FLAG2"));
  // Flags start false; SETFLAG(2, TRUE) sets the one that FLAG2 reads.
  Gen.Expand("SETFLAG(2, TRUE)");
  EXPECT_TRUE(Bool("FLAG2"));
  // MODEL on its own resolves to an Object value, not text.
  EXPECT_EQ(TValueKind::Object, Value("MODEL").Kind);
}

// PROJECTNAME keeps the value copied by RefreshTitle until a macro call refreshes it. The
// expression runs left to right, so the first PROJECTNAME reads "old", MACRO2 refreshes the title,
// and the last PROJECTNAME reads "new".
TEST_F(ContextVariablesTest, TitleDataIsRefreshedBeforeEveryMacroCall) {
  Model.Stamp.ProjectName = "old";
  Vars.RefreshTitle();
  Model.Stamp.ProjectName = "new";
  EXPECT_EQ("old|new", Gen.Expand("PROJECTNAME + '|' + MACRO2('') + PROJECTNAME"));
}

// While HasUserDefinition is true, a user switch hides a definition switch of the same name. A
// name that only the definition has still resolves. A model user variable beats both, and it still
// resolves once the definition is removed and DATABASETYPE turns empty.
TEST_F(ContextVariablesTest, DatabaseTypeAndDefinitionVariables) {
  Definition.DefinitionName = "PlainSQL";
  Definition.DefinitionSwitches.SetString("WHO", "definition");
  Definition.DefinitionSwitches.SetString("DEFONLY", "d");
  Definition.UserSwitches.SetString("WHO", "user");
  EXPECT_EQ("PlainSQL", Text("DATABASETYPE"));
  EXPECT_EQ("user", Gen.Expand("WHO"));
  EXPECT_EQ("d", Gen.Expand("DEFONLY"));
  Definition.HasUserDefinition = false;
  EXPECT_EQ("definition", Gen.Expand("WHO"));
  Model.UserVariables.SetString("WHO", "model");
  EXPECT_EQ("model", Gen.Expand("WHO"));
  Model.Definition = nullptr;
  EXPECT_EQ("", Text("DATABASETYPE"));
  EXPECT_EQ("model", Gen.Expand("WHO"));
}

// The first object in the order column, index, alternate key, relationship, user-defined
// type, table that has the variable wins; fixed names are never hidden.
TEST_F(ContextVariablesTest, UserVariableLookupOrder) {
  // The table's TABLENAME variable is set to check that it never takes the place of the fixed
  // name.
  Orders->UserVariables.SetString("TABLESPACE", "table");
  Price->UserVariables.SetString("TABLESPACE", "column");
  Orders->UserVariables.SetString("TABLENAME", "hidden");
  Gen.Context().Table = Orders;
  EXPECT_EQ("table", Gen.Expand("TABLESPACE"));
  Gen.Context().Column = Price;
  EXPECT_EQ("column", Gen.Expand("TABLESPACE"));
  Gen.Context().Column = nullptr;
  EXPECT_EQ("ORDERS", Gen.Expand("TABLENAME"));

  // The relation's V is only seen once Relation is set; until then the type's V wins.
  R1->UserVariables.SetString("V", "relation");
  Note->UserVariables.SetString("V", "type");
  Gen.Context().DictType = Note;
  EXPECT_EQ("type", Gen.Expand("V"));
  Gen.Context().Relation = R1;
  EXPECT_EQ("relation", Gen.Expand("V"));
}

// A loop evaluates its body's steps once per table: each name keeps how it is resolved,
// while its value, and the text a VARIABLE call reads, are those of the current table.
TEST_F(ContextVariablesTest, LoopBodiesResolveEveryNameForEachTable) {
  // QT is set for the model and, with a different text, for LINES. A plain QT gives the raw text
  // with its placeholder, while VARIABLE(QT) replaces the placeholder for the table the loop is
  // on.
  Model.UserVariables.SetString("QT", "<%TABLENAME%>");
  Lines->UserVariables.SetString("QT", "[%TABLENAME%]");
  // Both entities are selected, so FORTABLE visits ORDERS and then LINES, in the order they were
  // added.
  Gen.SelectAllEntities();
  const std::string loop =
      "FORTABLE('', '', TABLE.Name + ' ' + TABLENAME + ' ' + QT + ' ' + VARIABLE(QT), ',', '')";
  EXPECT_EQ("Order ORDERS <%TABLENAME%> <ORDERS>,Line LINES [%TABLENAME%] [LINES]",
            Gen.Expand(loop));
  // Both changes come between the two runs. The second run shows the new LINES text, and ORDERS
  // still reads the fixed TABLENAME even though it now has a user variable of that name.
  Lines->UserVariables.SetString("QT", "(%TABLENAME%)");
  Orders->UserVariables.SetString("TABLENAME", "hidden");
  EXPECT_EQ("Order ORDERS <%TABLENAME%> <ORDERS>,Line LINES (%TABLENAME%) (LINES)",
            Gen.Expand(loop));
}

TEST_F(ContextVariablesTest, UserVariableKinds) {
  // An integer variable comes back as a Real. A boolean and the string "1" are marked Convertible,
  // and IFF takes the string "1" as true.
  Model.UserVariables.SetInteger("N", 7);
  Model.UserVariables.SetBoolean("B", true);
  Model.UserVariables.SetString("S", "1");
  const tpromenna n = Value("N");
  EXPECT_EQ(TValueKind::Real, n.Kind);
  EXPECT_EQ(7, n.Real);
  const tpromenna b = Value("B");
  EXPECT_EQ(TValueKind::Boolean, b.Kind);
  EXPECT_TRUE(b.Convertible);
  const tpromenna s = Value("S");
  EXPECT_EQ(TValueKind::String, s.Kind);
  EXPECT_TRUE(s.Convertible);
  EXPECT_EQ("yes", Gen.Expand("IFF(S, 'yes', 'no')"));
}

TEST_F(ContextVariablesTest, UnknownNameIsNotResolved) {
  // A failed lookup pushes nothing, so callers can rely on the stack being unchanged.
  TZasobnik stack;
  EXPECT_FALSE(Vars.Resolve("NOSUCHNAME", stack));
  EXPECT_TRUE(stack.IsEmpty());
}

TEST_F(ContextVariablesTest, SwitchesAreReadAsBooleans) {
  // The switches all start false and are read when resolved: only the two set here turn true.
  EXPECT_FALSE(Bool("LTABLEGENER"));
  Vars.Switches.TableGener = true;
  Vars.Switches.DropViewsGener = true;
  EXPECT_TRUE(Bool("LTABLEGENER"));
  EXPECT_TRUE(Bool("LDROPVIEWSGENER"));
  EXPECT_FALSE(Bool("LDROPPROCEDURESGENER"));
}

// --- Integrity derivations

// The relationship's rules and choices against the model's choices.
struct TRuleCase {
  const char* Label;
  std::uint8_t ParUpd, ParDel, ChildIns, ChildUpd;                  // rule codes
  std::uint8_t ChoiceParUpdRest, ChoiceParDelCasc, ChoiceChildIns;  // 0 model, 1 decl, 2 trig
  bool ModelParUpdRest, ModelParDelCasc, ModelChildIns;
  // Only the names listed here are checked for a case; every other flag may take any value.
  std::map<std::string, bool> Expected;
  std::uint8_t ChoiceChildUpd = 0;
};

// Reuses the whole model fixture, so each parameter runs against a freshly built model.
class IntegrityDerivationTest : public ContextVariablesTest,
                                public ::testing::WithParamInterface<TRuleCase> {};

// Copies the case's rules and choices onto R1 and the model's choices onto the generator, then
// checks each expected flag with Bool. The model's child update choice keeps its default.
TEST_P(IntegrityDerivationTest, RelationshipLevel) {
  const TRuleCase& c = GetParam();
  R1->ParentUpdateIntegrity = c.ParUpd;
  R1->ParentDeleteIntegrity = c.ParDel;
  R1->ChildInsertIntegrity = c.ChildIns;
  R1->ChildUpdateIntegrity = c.ChildUpd;
  R1->DriParUpdRestrict = c.ChoiceParUpdRest;
  R1->DriParDelCascade = c.ChoiceParDelCasc;
  R1->DriChildInsRestrict = c.ChoiceChildIns;
  R1->DriChildUpdRestrict = c.ChoiceChildUpd;
  // A true model choice means the model declares that rule and false that it uses a trigger. The
  // cases with a relation choice of 0 follow these values.
  Gen.IntegrityDeclared.ParUpdRest = c.ModelParUpdRest;
  Gen.IntegrityDeclared.ParDelCasc = c.ModelParDelCasc;
  Gen.IntegrityDeclared.ChildInsRest = c.ModelChildIns;
  Gen.Context().Relation = R1;
  for (const auto& [name, expected] : c.Expected) EXPECT_EQ(expected, Bool(name)) << name;
}

// Each case is named by its Label through the last argument. Labels must be unique and contain
// only letters, digits and underscores, as gtest requires of parameter names.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegrityDerivationTest,
    ::testing::Values(
        // Restrict on update left to a declaring model: declared, no trigger.
        TRuleCase{"RestrictDefaultChoiceDeclaringModel",
                  irRestrict,
                  irNone,
                  irNone,
                  irNone,
                  0,
                  0,
                  0,
                  true,
                  true,
                  true,
                  {{"PARUPDRESTRICT", true},
                   {"LRELPARUPDRESTDEKL", true},
                   {"LRELUPDTRIG", false},
                   {"LRELPARUPDDEKL", true},
                   {"LRELUPDDEKL", true},
                   {"LRELANYDEKL", true},
                   {"LRELPARNONE", false},
                   {"PARDELNONE", true},
                   {"LRELDELTRIG", false},
                   {"LRELINSTRIG", false}}},
        // The same rule left to a model that uses a trigger.
        TRuleCase{"RestrictDefaultChoiceTriggerModel",
                  irRestrict,
                  irNone,
                  irNone,
                  irNone,
                  0,
                  0,
                  0,
                  false,
                  true,
                  true,
                  {{"LRELPARUPDRESTDEKL", false}, {"LRELUPDTRIG", true}, {"LRELANYDEKL", false}}},
        // The relationship's own choice beats the model's.
        TRuleCase{"RelationshipDeclaresAgainstModel",
                  irRestrict,
                  irNone,
                  irNone,
                  irNone,
                  1,
                  0,
                  0,
                  false,
                  true,
                  true,
                  {{"LRELPARUPDRESTDEKL", true}, {"LRELUPDTRIG", false}}},
        TRuleCase{"RelationshipTriggerAgainstModel",
                  irRestrict,
                  irNone,
                  irNone,
                  irNone,
                  2,
                  0,
                  0,
                  true,
                  true,
                  true,
                  {{"LRELPARUPDRESTDEKL", false}, {"LRELUPDTRIG", true}}},
        // Cascade on delete, trigger by choice; restrict on child insert declared.
        TRuleCase{"DeleteCascadeByTrigger",
                  irNone,
                  irCascade,
                  irRestrict,
                  irNone,
                  0,
                  2,
                  0,
                  true,
                  true,
                  true,
                  {{"PARDELCASCADE", true},
                   {"LRELPARDELCASCDEKL", false},
                   {"LRELDELTRIG", true},
                   {"LRELDELDEKL", false},
                   {"LDELDEKL", false},
                   {"CHILDINSRESTRICT", true},
                   {"LRELCHILDINSRESTDEKL", true},
                   {"LRELCHILDINSDEKL", true},
                   {"LRELINSTRIG", false},
                   {"LRELPARNONE", false},
                   {"PARUPDNONE", true}}},
        // Child insert restrict left to a trigger model.
        TRuleCase{"ChildInsertByTrigger",
                  irNone,
                  irNone,
                  irRestrict,
                  irNone,
                  0,
                  0,
                  0,
                  true,
                  true,
                  false,
                  {{"LRELINSTRIG", true}, {"LRELCHILDINSDEKL", false}, {"LRELANYDEKL", false}}},
        // Child update restrict left to a declaring model.
        TRuleCase{"ChildUpdateRestrictDeclared",
                  irNone,
                  irNone,
                  irNone,
                  irRestrict,
                  0,
                  0,
                  0,
                  true,
                  true,
                  true,
                  {{"CHILDUPDRESTRICT", true},
                   {"LRELCHILDUPDRESTDEKL", true},
                   {"LRELCHILDUPDDEKL", true},
                   {"LRELUPDTRIG", false},
                   {"LRELANYDEKL", true}}},
        // The same by the relationship's choice of a trigger: an update trigger.
        TRuleCase{"ChildUpdateRestrictByTrigger",
                  irNone,
                  irNone,
                  irNone,
                  irRestrict,
                  0,
                  0,
                  0,
                  true,
                  true,
                  true,
                  {{"LRELCHILDUPDRESTDEKL", false},
                   {"LRELUPDTRIG", true},
                   {"LRELDELTRIG", false},
                   {"LRELANYDEKL", false}},
                  2},
        // A rule of code None is neither declared nor a trigger, whatever the choices.
        TRuleCase{"NoRules",
                  irNone,
                  irNone,
                  irNone,
                  irNone,
                  2,
                  2,
                  2,
                  false,
                  false,
                  false,
                  {{"LRELPARNONE", true},
                   {"LRELUPDTRIG", false},
                   {"LRELDELTRIG", false},
                   {"LRELINSTRIG", false},
                   {"LRELANYDEKL", false},
                   {"CHILDINSNONE", true}}},
        // Set NULL and set default map to codes 1 and 4.
        TRuleCase{"SetNullAndSetDefault",
                  irSetNull,
                  irSetDefault,
                  irNone,
                  irSetNull,
                  0,
                  0,
                  0,
                  true,
                  true,
                  true,
                  {{"PARUPDSETNULL", true},
                   {"PARDELSETDEFAULT", true},
                   {"CHILDUPDSETNULL", true},
                   {"LRELPARUPDSETNULLDEKL", true},
                   {"LRELPARDELSETDEFAULTDEKL", true},
                   {"PARUPDRESTRICT", false}}}),
    [](const ::testing::TestParamInfo<TRuleCase>& param) { return param.param.Label; });

// R1 carries a restrict rule, but no relation is current, so every relation-level flag is false
// and PARENTKEYS is empty.
TEST_F(ContextVariablesTest, NoRelationshipGivesFalseEverywhere) {
  R1->ParentUpdateIntegrity = irRestrict;
  for (const char* name : {"PARUPDRESTRICT", "LRELPARUPDRESTDEKL", "LRELUPDTRIG", "LRELPARNONE",
                           "ISPARENT", "ISCHILD"}) {
    EXPECT_FALSE(Bool(name)) << name;
  }
  EXPECT_EQ("", Text("PARENTKEYS"));
}

// The model-level derivations over the ten choices.
TEST_F(ContextVariablesTest, ModelLevelDerivations) {
  TIntegrityChoices& m = Gen.IntegrityDeclared;
  // The test changes one choice at a time from this state, so each expectation shows the effect of
  // the latest change on top of the earlier ones.
  m = TIntegrityChoices();  // all declared
  EXPECT_TRUE(Bool("LUPDDEKL"));
  EXPECT_FALSE(Bool("LUPDTRIG"));
  EXPECT_FALSE(Bool("LDELTRIG"));
  EXPECT_FALSE(Bool("LINSTRIG"));
  // Turning a single update choice over to a trigger makes LUPDTRIG true while LUPDDEKL stays
  // true, so declarations and triggers can be reported together.
  m.ChildUpdRest = false;
  EXPECT_TRUE(Bool("LUPDTRIG"));
  EXPECT_TRUE(Bool("LUPDDEKL"));
  m.ParDelSetNull = false;
  EXPECT_TRUE(Bool("LDELTRIG"));
  m.ChildInsRest = false;
  EXPECT_TRUE(Bool("LINSTRIG"));
  // LUPDDEKL turns false only once ChildUpdRest and all four parent-update choices are off.
  // LPARDELCASCDEKL stays true because ParDelCasc was never touched.
  m.ParUpdRest = m.ParUpdCasc = m.ParUpdSetNull = m.ParUpdSetDefault = false;
  EXPECT_FALSE(Bool("LUPDDEKL"));
  EXPECT_FALSE(Bool("LPARUPDCASCDEKL"));
  EXPECT_TRUE(Bool("LPARDELCASCDEKL"));
}

// The entity flags set by FORTABLE, read through the variables.
TEST_F(ContextVariablesTest, EntityFlagsThroughTheTableLoop) {
  // R1 is the only relation, with ORDERS as parent and LINES as child. ORDERS gathers the parent
  // flags: cascade and update from the update rule, and a delete trigger because the relation
  // chooses a trigger for delete restrict. LINES gathers only the declared child update.
  R1->ParentUpdateIntegrity = irCascade;
  R1->ParentDeleteIntegrity = irRestrict;
  R1->ChildUpdateIntegrity = irRestrict;
  R1->DriParDelRestrict = 2;
  Gen.IntegrityDeclared = TIntegrityChoices();
  Gen.SelectAllEntities();
  const std::string text = Gen.Expand(
      "FORTABLE('', '', '%TABLENAME%:' + IFF(LENTPARUPDCASC, 'c', '') + IFF(LENTPARUPD, 'u', '') "
      "+ IFF(LENTPARUPDTRIG, 'T', '') + IFF(LENTPARDELTRIG, 'D', '') + "
      "IFF(LENTCHILDUPD, 'k', '') + IFF(LENTCHILDUPDTRIG, 'K', ''), ' ', '')");
  // No T and no K appear because the all-declared model choices leave the update rules declared.
  EXPECT_EQ("ORDERS:cuD LINES:k", text);
}

}  // namespace
