/*
 * Tests TZasobnik, a last-in, first-out store of values that each carry a kind (real, string,
 * boolean or object) and a convertible flag. Typed pops raise ECalcError when the store is empty
 * or the top value has another kind, and a parameterised table pairs each push with a wrong pop
 * and the expected message. A convertible string pops as a boolean: after trimming, empty or "0"
 * is false and any other text is true. A convertible boolean pops as the string "1" or "0", and
 * both convertible kinds still pop as their own kind.
 */
#include "gen/Zasobnik.h"

#include <gtest/gtest.h>

#include <functional>

#include "gen/CalcError.h"
#include "gen/StubDispatch.h"

namespace {

// Pushes onto a fresh store, then pops, and returns the ECalcError message, or "no error" if the
// pop returns normally; the RightKind case depends on that fallback.
std::string PopError(const std::function<void(TZasobnik&)>& push,
                     const std::function<void(TZasobnik&)>& pop) {
  TZasobnik stack;
  push(stack);
  try {
    pop(stack);
  } catch (const ECalcError& e) {
    return e.Message();
  }
  return "no error";
}

}  // namespace

// One row of the wrong-pop table: what to push, what to pop, and the message expected; name
// becomes the gtest case name.
struct WrongPopCase {
  std::string name;
  std::function<void(TZasobnik&)> push;
  std::function<void(TZasobnik&)> pop;
  std::string expected;
};

class ZasobnikWrongPop : public ::testing::TestWithParam<WrongPopCase> {};

TEST_P(ZasobnikWrongPop, RaisesTheKindMessage) {
  EXPECT_EQ(GetParam().expected, PopError(GetParam().push, GetParam().pop));
}

// kNothing leaves the store empty, so every pop, including the untyped Pop and TopKind, must raise
// the empty-store message.
const auto kNothing = [](TZasobnik&) {};
const auto kReal = [](TZasobnik& s) { s.PushReal(1); };
const auto kString = [](TZasobnik& s) { s.PushString("1"); };
const auto kBoolean = [](TZasobnik& s) { s.PushBoolean(true); };
const auto kConvString = [](TZasobnik& s) { s.PushConvertibleString("1"); };
const auto kConvBoolean = [](TZasobnik& s) { s.PushConvertibleBoolean(true); };
const auto kPopReal = [](TZasobnik& s) { s.PopReal(); };
const auto kPopString = [](TZasobnik& s) { s.PopString(); };
const auto kPopBoolean = [](TZasobnik& s) { s.PopBoolean(); };
const auto kPopObject = [](TZasobnik& s) { s.PopObject(); };

// The convertible flag never lets a value pop as a real or an object: ConvertibleStringAsReal,
// ConvertibleBooleanAsReal and ConvertibleStringAsObject all raise the kind message, just as plain
// values do.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ZasobnikWrongPop,
    ::testing::Values(
        WrongPopCase{"EmptyReal", kNothing, kPopReal, "prazdny zasobnik"},
        WrongPopCase{"EmptyString", kNothing, kPopString, "prazdny zasobnik"},
        WrongPopCase{"EmptyBoolean", kNothing, kPopBoolean, "prazdny zasobnik"},
        WrongPopCase{"EmptyObject", kNothing, kPopObject, "prazdny zasobnik"},
        WrongPopCase{"EmptyAny", kNothing, [](TZasobnik& s) { s.Pop(); }, "prazdny zasobnik"},
        WrongPopCase{"EmptyTopKind", kNothing, [](TZasobnik& s) { s.TopKind(); },
                     "prazdny zasobnik"},
        WrongPopCase{"StringAsReal", kString, kPopReal, "chybny typ, mel byt real"},
        WrongPopCase{"BooleanAsReal", kBoolean, kPopReal, "chybny typ, mel byt real"},
        WrongPopCase{"ConvertibleStringAsReal", kConvString, kPopReal, "chybny typ, mel byt real"},
        WrongPopCase{"ConvertibleBooleanAsReal", kConvBoolean, kPopReal,
                     "chybny typ, mel byt real"},
        WrongPopCase{"RealAsString", kReal, kPopString, "chybny typ, mel byt string"},
        WrongPopCase{"BooleanAsString", kBoolean, kPopString, "chybny typ, mel byt string"},
        WrongPopCase{"RealAsBoolean", kReal, kPopBoolean, "chybny typ, mel byt boolean"},
        WrongPopCase{"StringAsBoolean", kString, kPopBoolean, "chybny typ, mel byt boolean"},
        WrongPopCase{"RealAsObject", kReal, kPopObject, "chybny typ, mel byt objekt"},
        WrongPopCase{"ConvertibleStringAsObject", kConvString, kPopObject,
                     "chybny typ, mel byt objekt"},
        WrongPopCase{"RightKind", kReal, kPopReal, "no error"}),
    [](const ::testing::TestParamInfo<WrongPopCase>& param) { return param.param.name; });

struct ConvertibleStringCase {
  std::string text;
  bool expected;
};

class ZasobnikConvertibleString : public ::testing::TestWithParam<ConvertibleStringCase> {};

// The conversion only trims the text and compares it with "0": " 0\r\n" and " \t " are false, but
// "00", "-1", "yes" and even "FALSE" are true.
TEST_P(ZasobnikConvertibleString, PopsAsBoolean) {
  TZasobnik stack;
  stack.PushConvertibleString(GetParam().text);
  EXPECT_EQ(GetParam().expected, stack.PopBoolean());
  // Popping removes the value, even when it is read as another kind.
  EXPECT_TRUE(stack.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ZasobnikConvertibleString,
    ::testing::Values(ConvertibleStringCase{"1", true}, ConvertibleStringCase{"0", false},
                      ConvertibleStringCase{" 0\r\n", false}, ConvertibleStringCase{"", false},
                      ConvertibleStringCase{" \t ", false}, ConvertibleStringCase{"00", true},
                      ConvertibleStringCase{"-1", true}, ConvertibleStringCase{"yes", true},
                      ConvertibleStringCase{"FALSE", true}));

// Pushed false then true, so true is on top and pops first as "1"; false follows as "0".
TEST(Zasobnik, ConvertibleBooleanPopsAsOneOrZero) {
  TZasobnik stack;
  stack.PushConvertibleBoolean(false);
  stack.PushConvertibleBoolean(true);
  EXPECT_EQ("1", stack.PopString());
  EXPECT_EQ("0", stack.PopString());
}

// The flag only widens what a value may pop as: TopKind still reports the pushed kind, and each
// value pops normally as that kind.
TEST(Zasobnik, ConvertibleValuesStillPopAsTheirOwnKind) {
  TZasobnik stack;
  stack.PushConvertibleString("text");
  stack.PushConvertibleBoolean(true);
  EXPECT_EQ(TValueKind::Boolean, stack.TopKind());
  EXPECT_TRUE(stack.PopBoolean());
  EXPECT_EQ(TValueKind::String, stack.TopKind());
  EXPECT_EQ("text", stack.PopString());
}

TEST(Zasobnik, NewestOnTopWithKindsAndFlags) {
  TStubDispatch object;
  TZasobnik stack;
  stack.PushReal(2.5);
  stack.PushString("s");
  stack.PushObject(&object);
  stack.PushConvertibleString("c");
  EXPECT_EQ(4u, stack.Count());

  // Pop returns the whole value, so its Convertible flag can be checked here; the typed pops
  // return only the content.
  const tpromenna top = stack.Pop();
  EXPECT_EQ(TValueKind::String, top.Kind);
  EXPECT_TRUE(top.Convertible);
  EXPECT_EQ("c", top.String);
  EXPECT_EQ(&object, stack.PopObject());
  EXPECT_EQ(TValueKind::String, stack.TopKind());
  EXPECT_EQ("s", stack.PopString());
  EXPECT_EQ(2.5, stack.PopReal());
  EXPECT_TRUE(stack.IsEmpty());
}

// Pins each kind's integer value; none of the four kinds uses 3.
TEST(Zasobnik, KindCodes) {
  EXPECT_EQ(0, static_cast<int>(TValueKind::Real));
  EXPECT_EQ(1, static_cast<int>(TValueKind::String));
  EXPECT_EQ(2, static_cast<int>(TValueKind::Boolean));
  EXPECT_EQ(4, static_cast<int>(TValueKind::Object));
}
