// Name conversion and validation, lookup by identifier, the shown definitions and the
// copying of definitions.

#include <gtest/gtest.h>

#include "dbdef/ModelDefs.h"

namespace {

// One ConvertName call: the invalid set, the replacement, the input, the character limit (0 for
// none) and the expected result.
struct TConvertCase {
  const char* Invalid;
  const char* DefaultChar;
  const char* Name;
  int Limit;
  const char* Expected;
};

class NameConversion : public ::testing::TestWithParam<TConvertCase> {};

TEST_P(NameConversion, ConvertsByTheDatabaseRules) {
  const TConvertCase& c = GetParam();
  // A definition built with a null argument is enough here, since only its name fields are read.
  TModelDef def(nullptr);
  def.InvalidCharacters = c.Invalid;
  def.DefaultChar = c.DefaultChar;
  EXPECT_EQ(c.Expected, def.ConvertName(c.Name, c.Limit));
}

// The cases show the rules together. Blanks always join the invalid set, each run of invalid
// characters becomes one DefaultChar, a leading run is dropped, and the end is trimmed before the
// cut. The limit counts characters, not bytes. An empty DefaultChar removes runs. Example:
// "..a.b.." with "." gives "a_b_", because the leading ".." goes, the inner "." becomes "_", and
// the trailing ".." becomes one "_". With "__" and limit 2, "a.b" gives "a__" because the
// two-character replacement counts as one.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameConversion,
    ::testing::Values(TConvertCase{"", "_", "  ab  c", 0,
                                   "ab_c"},                      // blanks always belong to the set
                      TConvertCase{".", "_", "a..b", 0, "a_b"},  // one replacement per run
                      TConvertCase{".-", "_", " .-. ", 0, ""},   // only characters of the set
                      TConvertCase{".", "_", "..a.b..", 0, "a_b_"},  // dropped at the start only
                      TConvertCase{".", "_", "abcdef", 3, "abc"},    // cut to the limit
                      TConvertCase{".", "_", "ab cd", 3, "ab_"},     // cut after the end is trimmed
                      TConvertCase{".", "_", "ab.", 10, "ab_"},  // a trailing run is replaced too
                      TConvertCase{".", ".", "a b ", 0, "a.b"},  // default character inside the set
                      TConvertCase{"", "_", "abc", 0, "abc"},    // 0 means no limit
                      TConvertCase{"§", "_", "a§§b", 0, "a_b"},  // non-ASCII invalid character
                      TConvertCase{".", "_", "čaj.kávy", 0, "čaj_kávy"},  // characters, not bytes
                      TConvertCase{"", "_", "žžžž", 2, "žž"},             // limit counts characters
                      TConvertCase{"", "", "a b", 0, "ab"},  // no default character: run removed
                      TConvertCase{".§", "§", "a b.§", 0, "a§b"},    // two-byte default
                      TConvertCase{".", "__", "a.b.", 0, "a__b__"},  // two-character default
                      TConvertCase{".", "__", "a.b", 2, "a__"},      // which counts as one
                      TConvertCase{".", "_", "a.b.c", 3, "a_b"},     // cut after a replacement
                      TConvertCase{".", "", ".a..b.", 0, "ab"},      // no default, ASCII only
                      TConvertCase{"", "_", "ab§ c", 0, "ab§_c"}));  // non-ASCII name, ASCII set

// Each Convert*Name cuts to its own MaxLength. Constraint names use ConstraintLength only while
// that variable holds an integer, and otherwise fall back to the column limit of 4.
TEST(NameConversionKinds, EachKindUsesItsLimit) {
  TModelDef def(nullptr);
  def.MaxLengthTableName = 3;
  def.MaxLengthColName = 4;
  def.MaxLengthIndexName = 5;
  const std::string name = "abcdefghij";
  EXPECT_EQ("abc", def.ConvertTableName(name));
  EXPECT_EQ("abcd", def.ConvertColumnName(name));
  EXPECT_EQ("abcde", def.ConvertIndexName(name));
  // Without ConstraintLength, constraint names use the column limit.
  EXPECT_EQ("abcd", def.ConvertConstraintName(name));
  def.Variables.SetInteger("ConstraintLength", 6);
  EXPECT_EQ("abcdef", def.ConvertConstraintName(name));
  // A value that is no integer is ignored.
  def.Variables.SetString("ConstraintLength", "long");
  EXPECT_EQ("abcd", def.ConvertConstraintName(name));
}

// Kind selects the Check method. Message is the expected message after the call, where "untouched"
// means the method did not write it.
struct TValidationCase {
  const char* Kind;
  const char* Name;
  bool Valid;
  const char* Message;
};

class NameValidation : public ::testing::TestWithParam<TValidationCase> {};

TEST_P(NameValidation, ReportsTheKindsMessage) {
  const TValidationCase& c = GetParam();
  TModelDef def(nullptr);
  def.InvalidCharacters = ". ";
  // The preset text shows whether a check writes the message even when the name is valid.
  std::string message = "untouched";
  const std::string kind = c.Kind;
  bool valid = kind == "table"       ? def.CheckTableName(c.Name, message)
               : kind == "attribute" ? def.CheckAttributeName(c.Name, message)
               : kind == "index"     ? def.CheckIndexName(c.Name, message)
                                     : def.CheckAlterKeyName(c.Name, message);
  EXPECT_EQ(c.Valid, valid);
  EXPECT_EQ(c.Message, message);
}

// With ". " as the invalid set, a name is trimmed before it is checked. A failure reports "Invalid
// <kind> name" with the name as given in quotes, except the alter key message, which carries no
// name.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameValidation,
    ::testing::Values(
        TValidationCase{"table", "Customer", true, "untouched"},
        TValidationCase{"table", "  Customer  ", true, "untouched"},  // trimmed first
        TValidationCase{"table", "dbo.Customer", false, "Invalid table name \"dbo.Customer\""},
        TValidationCase{"attribute", "first name", false, "Invalid attribute name \"first name\""},
        TValidationCase{"attribute", "name", true, "untouched"},
        TValidationCase{"index", "ix.1", false, "Invalid index name \"ix.1\""},
        TValidationCase{"alterkey", "uq.1", false, "Invalid unique name"},
        TValidationCase{"alterkey", "uq_1", true, "untouched"}));

// ById returns the very pointer that Append gave back. For an unknown ID it throws
// EDefinitionError with this exact wording.
TEST(DefinitionLookup, MissingIdGivesTheExactMessage) {
  tlist_sady defs;
  auto def = std::make_unique<TModelDef>(nullptr);
  def->ID = 3;
  TModelDef* three = defs.Append(std::move(def));
  EXPECT_EQ(three, defs.ById(3));
  try {
    defs.ById(77);
    FAIL() << "no error raised";
  } catch (const EDefinitionError& e) {
    EXPECT_STREQ("Templates for database with ID 77 doesn't exist.", e.what());
  }
}

// One visibility case: the definition's Disabled flag, the user definition's EnabledState, and
// whether the definition is shown.
struct TShownCase {
  bool Disabled;
  int UserState;  // -1: no user definition
  bool Shown;
};

class ShownDefinitions : public ::testing::TestWithParam<TShownCase> {};

TEST_P(ShownDefinitions, UserStateOverridesDisabled) {
  const TShownCase& c = GetParam();
  TModelDef def(nullptr);
  def.Disabled = c.Disabled;
  TCustomModelDef user(nullptr);
  user.EnabledState = c.UserState;
  // The table below shows the rule. EnabledState 1 hides and 2 shows whatever Disabled says. State
  // 0, or no user definition at all, shows the definition only when it is not disabled.
  EXPECT_EQ(c.Shown, IsDefinitionShown(def, c.UserState < 0 ? nullptr : &user));
}

INSTANTIATE_TEST_SUITE_P(Cases, ShownDefinitions,
                         ::testing::Values(TShownCase{false, 0, true}, TShownCase{true, 0, false},
                                           TShownCase{false, 1, false}, TShownCase{true, 1, false},
                                           TShownCase{false, 2, true}, TShownCase{true, 2, true},
                                           TShownCase{false, -1, true},
                                           TShownCase{true, -1, false}));

// AddMissing must come first so FindById finds user definitions for 9 and 2. The result keeps the
// definitions' order, 4 then 2. ID 4 is enabled, ID 2 is disabled but forced on by udShown, and ID
// 9 is hidden by udHidden.
TEST(ShownDefinitionsList, KeepsListOrder) {
  tlist_sady defs;
  TCustomList_Sady users;
  for (int id : {4, 2, 9}) {
    auto def = std::make_unique<TModelDef>(nullptr);
    def->ID = id;
    def->Disabled = id == 2;
    defs.Append(std::move(def));
  }
  users.AddMissing(defs);
  users.FindById(9)->EnabledState = udHidden;
  users.FindById(2)->EnabledState = udShown;
  std::vector<int> ids;
  for (TModelDef* def : defs.ShownDefinitions(users)) ids.push_back(def->ID);
  EXPECT_EQ((std::vector<int>{4, 2}), ids);
}

// Assign deep-copies every list, so the data type is a new object. SameAs compares them member by
// member: a change to a data type, template, text object type or variable each makes it false. A
// second Assign replaces the lists rather than appending to them.
TEST(DefinitionCopy, AssignCopiesEveryListAndSameAsSeesEachChange) {
  TModelDef source(nullptr);
  source.ID = 12;
  source.Name = "Source";
  source.InvalidCharacters = ".";
  source.KeyWords = {"SELECT"};
  source.Variables.SetBoolean("lDRISupp", true);
  TDataType* type = source.DataTypes.AddNew();
  type->Name = "int";
  type->ExportToId = 4;
  TTemplate* t = source.Templates.AddNew();
  t->Value = {"a", "b"};
  source.UserEdits.AddNew()->Default = "x";
  source.TextObjectTypes.AddNew()->TextObjectType = 3;

  TModelDef copy(nullptr);
  copy.Assign(source);
  EXPECT_TRUE(copy.SameAs(source));
  ASSERT_EQ(1, copy.DataTypes.Count());
  EXPECT_NE(type, copy.DataTypes[0]);  // a copy, not the same object

  copy.DataTypes[0]->ExportToId = 5;
  EXPECT_FALSE(copy.SameAs(source));
  copy.Assign(source);
  copy.Templates[0]->Value = {"a"};
  EXPECT_FALSE(copy.SameAs(source));
  copy.Assign(source);
  copy.TextObjectTypes[0]->DefaultName = "Seq";
  EXPECT_FALSE(copy.SameAs(source));
  copy.Assign(source);
  copy.Variables.SetBoolean("lDRISupp", false);
  EXPECT_FALSE(copy.SameAs(source));
  copy.Assign(source);
  EXPECT_EQ(1, copy.DataTypes.Count());  // assigning again replaces, not appends
}

// Template levels name 0 to 6 and script categories name 0 to 10; any number past either range
// gives an empty string.
TEST(DefinitionNames, LevelAndCategoryNames) {
  EXPECT_EQ("System templates", TemplateLevelName(0));
  EXPECT_EQ("User-defined database templates", TemplateLevelName(3));
  EXPECT_EQ("Error", TemplateLevelName(6));
  EXPECT_EQ("", TemplateLevelName(7));
  EXPECT_EQ("Default", ScriptCategoryName(0));
  EXPECT_EQ("Model comparison RTF reports", ScriptCategoryName(9));
  EXPECT_EQ("Imports", ScriptCategoryName(10));
  EXPECT_EQ("", ScriptCategoryName(11));
}

}  // namespace
