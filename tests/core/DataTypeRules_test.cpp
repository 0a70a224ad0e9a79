/*
 * Exercises the data-type rules: how a type's physical and display texts take length and scale,
 * how values are clamped and validated against a type's limits, and how types are found by
 * transform code or target list. It also covers how attributes resolve their type, default and
 * check through a user-defined type. The fixtures build on each other. TypeListTest registers two
 * types in a fake definition. TypedModelTest adds a model holding an entity and a user-defined
 * type Money on NUMBER(12,2), and the parameterised suites reuse it. The scripted user interaction
 * records the messages raised when a type cannot be resolved or a user-defined type in use is
 * deleted.
 */
#include "core/DataTypeRules.h"

#include <gtest/gtest.h>

#include "support/FakeModelDefinition.h"
#include "support/ModelFixture.h"
#include "support/ScriptedUserInteraction.h"

namespace {

// One row of the shape table: the two shape flags, then the physical and display texts expected
// for length 10 and scale 2.
struct TTextCase {
  bool IsLength;
  bool IsDecimal;
  const char* Text;
  const char* Caption;
};

class TypeTexts : public ::testing::TestWithParam<TTextCase> {};

TEST_P(TypeTexts, ShapeFollowsLengthAndScale) {
  TDataType t(nullptr);
  t.Name = "Number";
  t.PhysicalName = "NUMERIC";
  t.IsLength = GetParam().IsLength;
  t.IsDecimal = GetParam().IsDecimal;
  // TypeText builds on PhysicalName and TypeCaption on Name, as the expected NUMERIC against
  // Number shows.
  EXPECT_EQ(GetParam().Text, TypeText(t, 10, 2));
  EXPECT_EQ(GetParam().Caption, TypeCaption(t, 10, 2));
}

// Parentheses appear only when the length flag is set. With only the scale flag set, the scale
// follows a bare comma, as in NUMERIC,2.
INSTANTIATE_TEST_SUITE_P(Shapes, TypeTexts,
                         ::testing::Values(TTextCase{true, true, "NUMERIC(10,2)", "Number(10,2)"},
                                           TTextCase{true, false, "NUMERIC(10)", "Number(10)"},
                                           TTextCase{false, true, "NUMERIC,2", "Number,2"},
                                           TTextCase{false, false, "NUMERIC", "Number"}));

// Sets length limits 1..255 and scale limits 0..4, shared by the clamp and validation tests. The
// two flags decide which of these limits are checked.
void Limit(TDataType& t, bool isLength, bool isDecimal) {
  t.IsLength = isLength;
  t.IsDecimal = isDecimal;
  t.MinLength = 1;
  t.MaxLength = 255;
  t.MinDecimal = 0;
  t.MaxDecimal = 4;
}

struct TClampCase {
  std::int32_t Length, Scale, ExpectedLength, ExpectedScale;
};

class ClampToTypes : public ::testing::TestWithParam<TClampCase> {};

TEST_P(ClampToTypes, BringsValuesWithinTheLimits) {
  TDataType t(nullptr);
  Limit(t, true, true);
  std::int32_t length = GetParam().Length, scale = GetParam().Scale;
  ClampToType(t, length, scale);
  EXPECT_EQ(GetParam().ExpectedLength, length);
  EXPECT_EQ(GetParam().ExpectedScale, scale);
}

// Traced: length 300 drops to the maximum 255. Length 0 rises to the minimum 1 while scale 9 drops
// to 4. Scale -1 rises to 0 and length 40 is kept.
INSTANTIATE_TEST_SUITE_P(Values, ClampToTypes,
                         ::testing::Values(TClampCase{300, 2, 255, 2}, TClampCase{0, 9, 1, 4},
                                           TClampCase{40, -1, 40, 0}));

// With crossed limits, minimum 10 over maximum 5, a length of 7 ends at 10 rather than 5.
TEST(ClampToType, MinimumWinsWhenTheLimitsCross) {
  TDataType t(nullptr);
  Limit(t, true, true);
  t.MinLength = 10;
  t.MaxLength = 5;
  std::int32_t length = 7, scale = 0;
  ClampToType(t, length, scale);
  EXPECT_EQ(10, length);
}

struct TValidateCase {
  bool IsLength, IsDecimal;
  std::int32_t Length, Scale;
  bool Valid;
  const char* Message;
};

class ValidateParametersOf : public ::testing::TestWithParam<TValidateCase> {};

TEST_P(ValidateParametersOf, NamesEveryViolatedLimit) {
  const TValidateCase& c = GetParam();
  TDataType t(nullptr);
  Limit(t, c.IsLength, c.IsDecimal);
  // The message starts non-empty so that each case shows ValidateParameters overwriting it, down
  // to an empty text when the values pass.
  std::string message = "stale";
  EXPECT_EQ(c.Valid, ValidateParameters(t, c.Length, c.Scale, message));
  EXPECT_EQ(c.Message, message);
}

// Violations are joined by a carriage return, length before scale. With both flags off nothing is
// checked, so 300 and -1 pass. With only the scale flag set, only scale 9 is reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValidateParametersOf,
    ::testing::Values(TValidateCase{true, true, 300, -1, false,
                                    "Maximum length 255\rMinimum scale 0"},
                      TValidateCase{true, true, 0, 5, false, "Minimum length 1\rMaximum scale 4"},
                      TValidateCase{true, true, 10, 2, true, ""},
                      TValidateCase{false, false, 300, -1, true, ""},
                      TValidateCase{false, true, 300, 9, false, "Maximum scale 4"}));

// Registers Integer with no extra flags and Number with both trailing flags set, and makes Integer
// the definition's default type.
class TypeListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    integer = def.AddType("Integer", "INTEGER");
    integer->TransformCode = "int";
    number = def.AddType("Number", "NUMBER", true, true);
    // The surrounding blanks and the upper case differ from the lookups below ("number", "INT"
    // against "int"), so a match ignores case and surrounding blanks.
    number->TransformCode = " NUMBER ";
    // Semicolon-separated items, each a type name optionally followed by length and scale. In
    // BAD,x,3 the length is not a number.
    number->TransformTo = "INTEGER;NUMBER,10;DECIMAL,12,4;BAD,x,3";
    def.DefaultType = integer->ID;
  }
  TFakeModelDefinition def;
  TDataType* integer = nullptr;
  TDataType* number = nullptr;
};

TEST_F(TypeListTest, ValidateTypeReportsAnUnknownType) {
  std::string message;
  // Id 99 is not in the list, so the message names it. A known id goes on to the parameter check
  // against Number's limits, where 1000 exceeds 255.
  EXPECT_FALSE(ValidateType(def.Types, 99, 1, 1, message));
  EXPECT_EQ("Type validation, invalid pid - 99", message);
  EXPECT_FALSE(ValidateType(def.Types, number->ID, 1000, 1, message));
  EXPECT_EQ("Maximum length 255", message);
  EXPECT_TRUE(ValidateType(def.Types, number->ID, 10, 1, message));
}

TEST_F(TypeListTest, FindsTypesByTransformCodeAndTargets) {
  EXPECT_EQ(integer, FindTypeByTransformCode(def.Types, "INT"));
  EXPECT_EQ(number, FindTypeByTransformCode(def.Types, "number"));
  EXPECT_EQ(nullptr, FindTypeByTransformCode(def.Types, "text"));
  // number,10,2 matches Number by the part before its first comma, ahead of the later int item.
  // Blanks around " Int " are ignored as well.
  EXPECT_EQ(number, FindTypeByTransformTargets(def.Types, "text;number,10,2;int"));
  EXPECT_EQ(integer, FindTypeByTransformTargets(def.Types, " Int ,4"));
  // Empty items between semicolons match nothing, and neither do unknown names.
  EXPECT_EQ(nullptr, FindTypeByTransformTargets(def.Types, "text;;date"));
}

struct TTargetCase {
  const char* Target;
  bool Found;
  std::int32_t Length, Scale;
};

class TransformTargets : public TypeListTest, public ::testing::WithParamInterface<TTargetCase> {};

TEST_P(TransformTargets, GiveTheNumbersOfTheNamedItem) {
  std::int32_t length = 0, scale = 0;
  // Lengths and scales start at zero to show that TransformTarget always writes both. A missing
  // number gives -1, so BAD yields length -1 with scale 3. A missing item returns false with both
  // still set to -1.
  EXPECT_EQ(GetParam().Found, TransformTarget(*number, GetParam().Target, length, scale));
  EXPECT_EQ(GetParam().Length, length);
  EXPECT_EQ(GetParam().Scale, scale);
}

INSTANTIATE_TEST_SUITE_P(Items, TransformTargets,
                         ::testing::Values(TTargetCase{"NUMBER", true, 10, -1},
                                           TTargetCase{"decimal", true, 12, 4},
                                           TTargetCase{"INTEGER", true, -1, -1},
                                           TTargetCase{"BAD", true, -1, 3},
                                           TTargetCase{"DATE", false, -1, -1}));

// Switching from Number, which has a scale, keeps the attribute's numbers but clamps them to the
// new type. Length 200 drops to Varchar's maximum 100.
TEST_F(TypeListTest, ChangeDataTypeClampsOrTakesDefaults) {
  TDataType* varchar = def.AddType("Varchar", "VARCHAR", true);
  varchar->MaxLength = 100;
  varchar->DefaultLength = 50;
  TDictType dict(nullptr);
  dict.DataTypeId = number->ID;
  dict.Length = 200;
  dict.Decimal = 3;
  ChangeDataType(dict, number, *varchar);
  EXPECT_EQ(varchar->ID, dict.DataTypeId);
  EXPECT_EQ(100, dict.Length);
  EXPECT_EQ(3, dict.Decimal);  // NUMBER had a scale: kept within the new limits
  dict.Length = 7;
  // Integer was set up without the shape flags, so leaving it discards length 7 and takes Number's
  // default length and scale instead.
  ChangeDataType(dict, integer, *number);
  EXPECT_EQ(number->DefaultLength, dict.Length);
  EXPECT_EQ(number->DefaultDecimal, dict.Decimal);
}

// Adds a model using the fake definition, an entity E, and a user-defined type Money on NUMBER
// with length 12, scale 2, default "0" and check "value >= 0".
class TypedModelTest : public TypeListTest {
 protected:
  void SetUp() override {
    TypeListTest::SetUp();
    model.Definition = &def;
    e = MakeEntity(model, "E");
    dict = model.DictTypes.AddNew();
    dict->Name = "Money";
    dict->DataTypeId = number->ID;
    dict->Length = 12;
    dict->Decimal = 2;
    dict->Default = "0";
    dict->Check = "value >= 0";
  }
  TScriptedUserInteraction ui;
  TModel model;
  TEntity* e = nullptr;
  TDictType* dict = nullptr;
};

// price sets only DictTypeId, so its type, SQL text, default and check come from Money. count
// names NUMBER directly with its own length 5 and scale 0. The override flags then make price's
// own default "1" and its own empty check win over Money's.
TEST_F(TypedModelTest, AttributesResolveTheirTypeThroughTheUserDefinedType) {
  TAttribute* price = MakeAttribute(model, *e, "price");
  price->DictTypeId = dict->ID;
  price->Default = "1";
  TAttribute* count = MakeAttribute(model, *e, "count");
  count->DataTypeId = number->ID;
  count->Length = 5;
  count->Decimal = 0;
  EXPECT_EQ(number, DataTypeOf(model, *price));
  EXPECT_EQ("NUMBER(12,2)", SQLDataType(model, *price));
  EXPECT_EQ("NUMBER(5,0)", SQLDataType(model, *count));
  EXPECT_EQ("0", EffectiveDefault(model, *price));
  EXPECT_EQ("value >= 0", EffectiveCheck(model, *price));
  price->OverrideDefault = true;
  price->OverrideCheck = true;
  EXPECT_EQ("1", EffectiveDefault(model, *price));
  EXPECT_EQ("", EffectiveCheck(model, *price));
  EXPECT_TRUE(ui.Messages.empty());
}

// Three failed lookups are reported once each: broken's type 0 through DataTypeOf, again through
// SQLDataType, and Money's unknown type 77. An unresolved type yields nullptr and an empty SQL
// text.
TEST_F(TypedModelTest, AMissingTypeIsReported) {
  TAttribute* broken = MakeAttribute(model, *e, "broken");
  broken->DataTypeId = 0;
  EXPECT_EQ(nullptr, DataTypeOf(model, *broken));
  EXPECT_EQ("", SQLDataType(model, *broken));
  dict->DataTypeId = 77;
  EXPECT_EQ(nullptr, DataTypeOf(model, *dict));
  EXPECT_EQ((std::vector<std::string>{"Error on retrieving type.", "Error on retrieving type.",
                                      "Error on retrieving type."}),
            ui.Texts());
  EXPECT_EQ(TMessageKind::Error, ui.Messages[0].Kind);
}

TEST_F(TypedModelTest, DictPhysicalNameAppliesTheRuleAndTheDefinition) {
  model.RuleDictName = "d_%DictName%";
  // With a definition present, the rule's result is turned to upper case with the space replaced
  // by an underscore. Without one, only the %DictName% substitution is applied.
  EXPECT_EQ("D_MY_MONEY", DictPhysicalName(model, "my money"));
  model.Definition = nullptr;
  EXPECT_EQ("d_my money", DictPhysicalName(model, "my money"));
}

struct TDeleteCase {
  TModalResult Answer;
  bool Transformed;
};

class DeleteDictTypes : public TypedModelTest, public ::testing::WithParamInterface<TDeleteCase> {};

// price refers to Money and also carries Integer as its own type, so after either answer a type is
// still visible. The question is a warning with Yes and No buttons.
TEST_P(DeleteDictTypes, AsksBeforeTransformingTheAttributesThatUseIt) {
  TAttribute* price = MakeAttribute(model, *e, "price");
  price->DictTypeId = dict->ID;
  price->DataTypeId = integer->ID;
  ui.Answer(GetParam().Answer);
  DeleteDictType(model, dict->ID);

  ASSERT_EQ(1u, ui.Messages.size());
  EXPECT_EQ(
      "User Defined Type item Money is in use.\rShould attributes using this item,\r"
      "be transformed into the default form ?\rThis change is irreversible !!",
      ui.Messages[0].Text);
  EXPECT_EQ(TMessageKind::Warning, ui.Messages[0].Kind);
  EXPECT_EQ(mbYes | mbNo, ui.Messages[0].Buttons);
  // Money is removed whichever answer is given.
  EXPECT_EQ(0, model.DictTypes.Count());
  // Yes copies Money's type, length 12 and scale 2 onto the attribute and clears its reference to
  // Money.
  if (GetParam().Transformed) {
    EXPECT_EQ(0, price->DictTypeId);
    EXPECT_EQ(number->ID, price->DataTypeId);
    EXPECT_EQ(12, price->Length);
    EXPECT_EQ(2, price->Decimal);
  } else {
    // The reference now names no type and reads as none: the attribute's own type shows.
    EXPECT_NE(0, price->DictTypeId);
    EXPECT_EQ(nullptr, DictTypeOf(model, *price));
    EXPECT_EQ("INTEGER", SQLDataType(model, *price));
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, DeleteDictTypes,
                         ::testing::Values(TDeleteCase{TModalResult::Yes, true},
                                           TDeleteCase{TModalResult::No, false}));

// No attribute uses Money here, so the deletion proceeds without a question.
TEST_F(TypedModelTest, DeletingAnUnusedTypeAsksNothing) {
  DeleteDictType(model, dict->ID);
  EXPECT_TRUE(ui.Messages.empty());
  EXPECT_EQ(0, model.DictTypes.Count());
}

struct TRepairCase {
  std::int32_t DefinitionId;
  bool Repaired;
};

class UserDefinitionRepair : public TypedModelTest,
                             public ::testing::WithParamInterface<TRepairCase> {};

// Ids 500, 501 and 502 name no known type. With definition id 5000, Money and the plain attribute
// fall back to the default type Integer; with 4999 they stay. The attribute typed through Money
// keeps 502 in both cases, and a known type is never touched.
TEST_P(UserDefinitionRepair, UnknownTypesBecomeTheDefaultTypeOnlyForUserDefinitions) {
  def.Id = GetParam().DefinitionId;
  dict->DataTypeId = 500;
  TAttribute* plain = MakeAttribute(model, *e, "plain");
  plain->DataTypeId = 501;
  TAttribute* typed = MakeAttribute(model, *e, "typed");
  typed->DictTypeId = dict->ID;
  typed->DataTypeId = 502;
  TAttribute* fine = MakeAttribute(model, *e, "fine");
  fine->DataTypeId = number->ID;
  RepairTypesForUserDefinition(model);
  const std::int32_t fallback = integer->ID;
  EXPECT_EQ(GetParam().Repaired ? fallback : 500, dict->DataTypeId);
  EXPECT_EQ(GetParam().Repaired ? fallback : 501, plain->DataTypeId);
  EXPECT_EQ(502, typed->DataTypeId);
  EXPECT_EQ(number->ID, fine->DataTypeId);
}

INSTANTIATE_TEST_SUITE_P(Definitions, UserDefinitionRepair,
                         ::testing::Values(TRepairCase{4999, false}, TRepairCase{5000, true}));

}  // namespace
