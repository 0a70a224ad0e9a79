// JScript behind the host: automation objects through proxies, conversions of values
// both ways, host errors as script exceptions, global members and the abort flag.
#include "script/jscript/JScriptEngine.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/Dates.h"
#include "core/model.h"
#include "script/Console.h"
#include "script/MsScriptEngine.h"
#include "script/ScriptProbe.h"
#include "script/ScriptingError.h"
#include "support/ModelFixture.h"
#include "support/ScriptedUserInteraction.h"

namespace {

// Fixture that runs JScript with the probe and the model as named items, and collects each
// reported error as "source|description|line|column" so that tests can compare whole reports.
class JScriptTest : public ::testing::Test {
 protected:
  JScriptTest() {
    // With OnError set, the engine passes errors to this callback instead of showing a box. The
    // line and column arrive zero-based, as the engine reports them.
    engine.OnError = [this](TScriptEngine&, const std::string& source, int column, int line,
                            const std::string& description) {
      errors.push_back(source + "|" + description + "|" + std::to_string(line) + "|" +
                       std::to_string(column));
    };
    // The false flag adds the item under its name only. Its members become script globals only
    // when the flag is true, as the global-member tests do.
    engine.AddNamedItem("Probe", &probe, false);
    engine.AddNamedItem("Model", &model, false);
  }

  // Runs the text and returns what Main answers.
  Variant Run(const std::string& text) {
    Variant result;
    engine.ExecuteText(text, "Main", result);
    return result;
  }

  // Records the messages shown during a test and the abort request. The abort test checks that
  // both stay empty.
  TScriptedUserInteraction ui;
  TModel model;
  TScriptProbe probe;
  // The engine is declared last, so it is built after, and destroyed before, the model and probe
  // it refers to.
  TScriptEngine2 engine{"JScript", nullptr, &model};
  std::vector<std::string> errors;
};

// ---- values from the script to the host ---------------------------------------------

struct TToHostCase {
  const char* Expression;
  VARTYPE Type;
};

class ValuesToHost : public JScriptTest, public ::testing::WithParamInterface<TToHostCase> {};

// Each case passes one script expression to Probe.Take and checks the variant type the host
// receives. An empty expression is a call with no argument.
TEST_P(ValuesToHost, ArriveWithTheirVariantType) {
  Run(std::string("function Main() { Probe.Take(") + GetParam().Expression + "); }");
  ASSERT_TRUE(errors.empty()) << errors[0];
  ASSERT_EQ(1u, probe.Taken.size());
  EXPECT_EQ(GetParam().Type, probe.Taken[0].BaseType()) << GetParam().Expression;
}

// Integers that fit 32 bits arrive as VT_I4, so -2147483648 does and 2147483648 becomes VT_R8, as
// fractions and -0 do; 10 / 2 has a whole result and goes as VT_I4. Passing no argument gives
// VT_EMPTY, like undefined. Objects, arrays, functions and host objects all arrive as dispatches.
INSTANTIATE_TEST_SUITE_P(
    JScript, ValuesToHost,
    ::testing::Values(TToHostCase{"5", VT_I4}, TToHostCase{"-2147483648", VT_I4},
                      TToHostCase{"2147483648", VT_R8}, TToHostCase{"2.5", VT_R8},
                      TToHostCase{"-0", VT_R8}, TToHostCase{"10 / 2", VT_I4},
                      TToHostCase{"'text'", VT_BSTR}, TToHostCase{"''", VT_BSTR},
                      TToHostCase{"true", VT_BOOL}, TToHostCase{"null", VT_NULL},
                      TToHostCase{"undefined", VT_EMPTY}, TToHostCase{"", VT_EMPTY},
                      TToHostCase{"new Date(2024, 0, 31, 12, 0, 0)", VT_DATE},
                      TToHostCase{"Probe", VT_DISPATCH}, TToHostCase{"Probe.Self", VT_DISPATCH},
                      TToHostCase{"{ a: 1 }", VT_DISPATCH}, TToHostCase{"[1, 2]", VT_DISPATCH},
                      TToHostCase{"Math.max", VT_DISPATCH}));

TEST_F(JScriptTest, PassesValuesAsTheyAre) {
  Run("function Main() { Probe.Take(-7); Probe.Take('a\\u00e9b'); Probe.Take(false);"
      " Probe.Take(new Date(2024, 0, 31, 18, 0, 0)); Probe.Take(Model); }");
  ASSERT_EQ(5u, probe.Taken.size());
  EXPECT_EQ(-7, probe.Taken[0].AsInt());
  // The literal is split so that "b" is not read as a further hex digit of the \xA9 escape.
  EXPECT_EQ(
      "a\xC3\xA9"
      "b",
      probe.Taken[1].AsString());
  EXPECT_FALSE(probe.Taken[2].AsBool());
  // Local date-times: days since 30 December 1899 with the time as the fraction.
  EXPECT_DOUBLE_EQ(DaysFromCivil(2024, 1, 31) + 0.75, probe.Taken[3].AsReal());
  // The model comes back as the very IDispatch pointer that was lent to the script, not as a
  // wrapper around it.
  EXPECT_EQ(static_cast<IDispatch*>(&model), probe.Taken[4].AsDispatch());
}

TEST_F(JScriptTest, AnInvalidDateArrivesAsNull) {
  // Prepared holds what Give(0) returns. A date-time of 1e300 days lies far beyond the range a
  // script Date can hold.
  probe.Prepared = {Variant::Date(1e300)};
  const Variant r =
      Run("function Main() { Probe.Take(new Date('no date')); return "
          "isNaN(Probe.Give(0).getTime()); }");
  ASSERT_EQ(1u, probe.Taken.size());
  EXPECT_EQ(VT_NULL, probe.Taken[0].BaseType());
  EXPECT_TRUE(r.AsBool());  // a date-time that is no day is an invalid Date
}

TEST_F(JScriptTest, DatesBefore1900KeepTheirTimeOfDay) {
  Run("function Main() { Probe.Take(new Date(1899, 11, 29, 6, 0, 0)); }");
  ASSERT_EQ(1u, probe.Taken.size());
  // Before day 0 the whole part counts days back while the fraction still adds the time of day. So
  // 29 December at 06:00 is -1 and 0.25, written -1.25, not the -0.75 a plain running count would
  // give.
  EXPECT_DOUBLE_EQ(-1.25, probe.Taken[0].AsReal());
}

// ---- values from the host to the script ---------------------------------------------

struct TToScriptCase {
  Variant Value;
  const char* Check;  // a script expression over v that must be true
};

class ValuesToScript : public JScriptTest, public ::testing::WithParamInterface<TToScriptCase> {};

// Give(0) hands one prepared variant to the script, and the check is evaluated over it. Main must
// answer a VT_BOOL that is true.
TEST_P(ValuesToScript, AreSeenAsScriptValues) {
  probe.Prepared = {GetParam().Value};
  const Variant ok = Run(std::string("function Main() { var v = Probe.Give(0); return ") +
                         GetParam().Check + "; }");
  ASSERT_TRUE(errors.empty()) << errors[0];
  EXPECT_EQ(VT_BOOL, ok.BaseType()) << GetParam().Check;
  EXPECT_TRUE(ok.AsBool()) << GetParam().Check;
}

// Shorts and bytes widen to plain numbers, VT_EMPTY becomes undefined and a null dispatch becomes
// null. Date 0 reads back as 30 December 1899, and -1.25 as 29 December at 06:00, the reverse of
// the earlier case.
INSTANTIATE_TEST_SUITE_P(
    JScript, ValuesToScript,
    ::testing::Values(
        TToScriptCase{Variant::Int(42), "v === 42"}, TToScriptCase{Variant::Short(-3), "v === -3"},
        TToScriptCase{Variant::Byte(200), "v === 200"},
        TToScriptCase{Variant::Real(2.5), "v === 2.5"},
        TToScriptCase{Variant::String("abc"), "v === 'abc'"},
        TToScriptCase{Variant::String(""), "v === ''"},
        TToScriptCase{Variant::Bool(true), "v === true"},
        TToScriptCase{Variant::Bool(false), "v === false"},
        TToScriptCase{Variant::Null(), "v === null"},
        TToScriptCase{Variant::Empty(), "v === undefined"},
        TToScriptCase{Variant::Dispatch(nullptr), "v === null"},
        TToScriptCase{Variant::Date(-1.25),
                      "v.getFullYear() == 1899 && v.getMonth() == 11 && "
                      "v.getDate() == 29 && v.getHours() == 6"},
        TToScriptCase{Variant::Date(0), "v.getFullYear() == 1899 && v.getDate() == 30"},
        TToScriptCase{Variant::Date(DaysFromCivil(2024, 1, 31) + 0.5),
                      "v instanceof Date && v.getFullYear() == 2024 && v.getMonth() == 0 && "
                      "v.getDate() == 31 && v.getHours() == 12 && v.getMinutes() == 0"}));

TEST_F(JScriptTest, AnObjectKeepsItsIdentity) {
  // Giving the probe back must yield the same object the script knows as Probe, so === holds both
  // for Give(0) and for Self.
  probe.Prepared = {Variant::Dispatch(&probe)};
  EXPECT_TRUE(
      Run("function Main() { return Probe.Give(0) === Probe && Probe.Self === Probe; }").AsBool());
}

// LoadScript parses the text and runs its top-level code. CallProcedureWithArgs then calls Join by
// name with converted arguments, and the script reads InterfaceName from the dispatch it was
// given.
TEST_F(JScriptTest, ProcedureArgumentsAndResultsConvertBothWays) {
  ASSERT_TRUE(
      engine.LoadScript("function Join(a, b, c) { return a + '/' + b + '/' + c.InterfaceName; }"));
  DispParams args = MakeArgs({Variant::Int(7), Variant::String("x"), Variant::Dispatch(&probe)});
  Variant result;
  EXPECT_EQ(S_OK, engine.CallProcedureWithArgs("Join", DISPATCH_METHOD, result, args));
  EXPECT_EQ("7/x/IProbe", result.AsString());
}

// ---- script objects handed to the host --------------------------------------------------

// Calls a member of a dispatch by name.
HRESULT CallMember(IDispatch* object, const std::string& name, std::uint16_t flags,
                   std::vector<Variant> args, Variant* result, ExcepInfo* excep = nullptr) {
  // Looks the name up first; an unknown name returns DISP_E_UNKNOWNNAME without calling Invoke.
  // Otherwise ids[0] is the member's id.
  std::vector<DISPID> ids;
  if (object->GetIDsOfNames({name}, ids) != S_OK) return DISP_E_UNKNOWNNAME;
  DispParams params = MakeArgs(std::move(args));
  return object->Invoke(ids[0], flags, params, result, excep);
}

// The object literal and the function reach the host as dispatches, and they can still be called
// after Main has returned.
TEST_F(JScriptTest, AScriptObjectReachesTheHostAsADispatch) {
  Run("function Main() {\n"
      "  Probe.Take({ n: 2, twice: function (x) { return this.n * x; },\n"
      "               fail: function () { throw new Error('inside'); } });\n"
      "  Probe.Take(function (a, b) { return a + '-' + b; });\n"
      "}");
  ASSERT_TRUE(errors.empty()) << errors[0];
  ASSERT_EQ(2u, probe.Taken.size());
  ASSERT_EQ(VT_DISPATCH, probe.Taken[0].BaseType());
  IDispatch* object = probe.Taken[0].AsDispatch();
  Variant r;
  // twice reads this.n, so the call runs with the object as this: 2 * 21 gives 42.
  EXPECT_EQ(S_OK, CallMember(object, "twice", DISPATCH_METHOD, {Variant::Int(21)}, &r));
  EXPECT_EQ(42, r.AsInt());
  // A property put changes the script object's own field, and the next get reads the new value.
  EXPECT_EQ(S_OK, CallMember(object, "n", DISPATCH_PROPERTYPUT, {Variant::Int(5)}, nullptr));
  EXPECT_EQ(S_OK, CallMember(object, "n", DISPATCH_PROPERTYGET, {}, &r));
  EXPECT_EQ(5, r.AsInt());
  ExcepInfo excep;
  // A throw inside the method comes back as DISP_E_EXCEPTION, with the Error's message placed in
  // the ExcepInfo.
  EXPECT_EQ(DISP_E_EXCEPTION, CallMember(object, "fail", DISPATCH_METHOD, {}, &r, &excep));
  EXPECT_EQ("inside", excep.Description);
  EXPECT_TRUE(errors.empty());  // an error inside goes back to the host that called

  // A function is called through DISPID 0.
  DispParams args = MakeArgs({Variant::String("a"), Variant::Int(1)});
  EXPECT_EQ(S_OK, probe.Taken[1].AsDispatch()->Invoke(0, DISPATCH_METHOD, args, &r, nullptr));
  EXPECT_EQ("a-1", r.AsString());
}

// Storing a script object in a host property and reading it back yields the original object, so
// === holds and its fields can be read directly.
TEST_F(JScriptTest, AScriptObjectComesBackAsItself) {
  const Variant r = Run(
      "var kept = { name: 'kept' };\n"
      "function Main() { Probe.Value = kept; return Probe.Value === kept && Probe.Value.name; }");
  ASSERT_TRUE(errors.empty()) << errors[0];
  EXPECT_EQ("kept", r.AsString());
}

// The engine lives in its own scope, so it is destroyed before the object it made is used. The
// dispatch the probe kept then answers with an exception rather than reaching a script that has
// ended.
TEST(JScriptObjects, AnObjectOutlivingItsEngineSaysSo) {
  TScriptedUserInteraction ui;
  TScriptProbe probe;
  {
    TScriptEngine engine("JScript");
    engine.AddNamedItem("Probe", &probe, false);
    engine.ExecuteText("function Main() { Probe.Take({ a: 1 }); }");
  }
  ASSERT_EQ(1u, probe.Taken.size());
  Variant r;
  ExcepInfo excep;
  EXPECT_EQ(DISP_E_EXCEPTION,
            CallMember(probe.Taken[0].AsDispatch(), "a", DISPATCH_PROPERTYGET, {}, &r, &excep));
  EXPECT_EQ("The script that made this object has ended.", excep.Description);
}

// ---- members through the proxies ------------------------------------------------------

TEST_F(JScriptTest, MembersAreFoundInAnyLetterCase) {
  MakeEntity(model, "Customer");
  // Names are written in mixed case: Probe.value and Probe.VALUE reach one member, and a script
  // function calls a host member in the same way.
  const Variant r =
      Run("function Main() { Probe.value = 'set'; return Model.ENTITIES(0).name + ',' +"
          " Model.countEntities + ',' + Probe.VALUE + ',' + probeTwice(); }\n"
          "function probeTwice() { return Probe.twice(21); }");
  ASSERT_TRUE(errors.empty()) << errors[0];
  EXPECT_EQ("Customer,1,set,42", r.AsString());
}

TEST_F(JScriptTest, PropertyWritesReachTheModelOnceItIsWritable) {
  TEntity* e = MakeEntity(model, "Customer");
  const char* rename = "function Main() { Model.Entities(0).Name = 'Client'; }";
  // While the model is read-only, the write is refused and the name stays unchanged. The report
  // gives line and column 0.
  Run(rename);
  ASSERT_EQ(1u, errors.size());
  EXPECT_EQ("JScript runtime error|Readonly property|0|0", errors[0]);
  EXPECT_EQ("Customer", e->Name);
  errors.clear();
  // Clearing ReadOnly from the script itself is enough for the following write to land.
  Run("function Main() { Model.ReadOnly = false; Model.Entities(0).Name = 'Client'; }");
  ASSERT_TRUE(errors.empty()) << errors[0];
  EXPECT_EQ("Client", e->Name);
}

TEST_F(JScriptTest, AMethodReadWithoutCallingIsAFunction) {
  // Reading a method without calling it gives a function value, while reading a property gives its
  // value. The in operator tests membership by name, and a host object turns into the text
  // "[object]".
  EXPECT_EQ("function", Run("function Main() { return typeof Probe.Twice; }").AsString());
  EXPECT_EQ("string", Run("function Main() { return typeof Probe.InterfaceName; }").AsString());
  EXPECT_TRUE(
      Run("function Main() { return 'Twice' in Probe && !('Nothing' in Probe); }").AsBool());
  EXPECT_EQ("[object]", Run("function Main() { return '' + Probe; }").AsString());
}

TEST_F(JScriptTest, AnUnknownMemberIsAScriptError) {
  // Probe.Nothing is on the second script line, which is reported zero-based as 1.
  Run("function Main() {\n  return Probe.Nothing;\n}");
  ASSERT_EQ(1u, errors.size());
  EXPECT_EQ("JScript runtime error|Object doesn't support this property or method|1|0", errors[0]);
}

TEST_F(JScriptTest, AHostErrorIsAnExceptionTheScriptCanCatch) {
  // The host failure becomes a script exception carrying the host's message. The catch block sees
  // it, so nothing is reported.
  const Variant r =
      Run("function Main() {\n"
          "  try { Probe.Fail(); } catch (e) { return 'caught: ' + e.message; }\n"
          "}");
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ("caught: Probe failed", r.AsString());
}

TEST_F(JScriptTest, AnUncaughtHostErrorIsReportedAtTheScriptLine) {
  // The failing call is on the third script line, which is reported zero-based as 2.
  Run("function Main() {\n  var a = 1;\n  Probe.Fail();\n}");
  ASSERT_EQ(1u, errors.size());
  EXPECT_EQ("JScript runtime error|Probe failed|2|0", errors[0]);
}

TEST_F(JScriptTest, WrongArgumentsGiveTheMembersMessage) {
  // A text argument to Twice is refused, and the host's message reaches the report unchanged. Main
  // is on the first line, so the line is 0.
  Run("function Main() { Probe.Twice('x'); }");
  ASSERT_EQ(1u, errors.size());
  EXPECT_EQ("JScript runtime error|Invalid type or number of arguments|0|0", errors[0]);
}

TEST_F(JScriptTest, AReadOnlyPropertyRefusesAWrite) {
  // InterfaceName cannot be written, so the assignment is refused with the same message as the
  // read-only model name.
  Run("function Main() { Probe.InterfaceName = 'x'; }");
  ASSERT_EQ(1u, errors.size());
  EXPECT_EQ("JScript runtime error|Readonly property|0|0", errors[0]);
}

TEST_F(JScriptTest, UserVariablesOfTheModelAreProperties) {
  // A user variable of the model is read as a property of Model, matched in any letter case:
  // "owner" finds "Owner".
  model.UserVariables.SetString("Owner", "Ann");
  EXPECT_EQ("Ann", Run("function Main() { return Model.owner; }").AsString());
}

// ---- global members -------------------------------------------------------------------

TEST_F(JScriptTest, GlobalMembersAreReachedWithoutTheName) {
  TConsole log;
  std::vector<std::string> lines;
  log.OnWriteLine = [&](const std::string& t) { lines.push_back(t); };
  // Log and Probe2 are added with the global flag, so Writeln and Value resolve to their members
  // without a prefix, while Log.Writeln still works by name. The number 2 is written as "2".
  engine.AddNamedItem("Log", &log, true);
  engine.AddNamedItem("Probe2", &probe, true);
  Run("function Main() { Writeln('one'); Log.Writeln(2); Value = 'v'; Writeln(Value); }");
  ASSERT_TRUE(errors.empty()) << errors[0];
  EXPECT_EQ((std::vector<std::string>{"one", "2", "v"}), lines);
}

TEST_F(JScriptTest, GlobalMembersLeaveTheLanguagesOwnNamesAlone) {
  engine.AddNamedItem("Probe3", &probe, true);
  // The probe's "Value" is lent to the script, but Date, Math and the script's own
  // functions keep their meaning.
  const Variant r =
      Run("function Twice(x) { return 'own'; }\n"
          "function Main() { return Twice(1) + (new Date(0) instanceof Date) + Math.max(1, 2); }");
  ASSERT_TRUE(errors.empty()) << errors[0];
  // "own" shows that the script's Twice ran rather than the probe's member, "true" that Date is
  // the built-in one, and 2 that Math.max is the built-in one.
  EXPECT_EQ("owntrue2", r.AsString());
}

// ---- abort ----------------------------------------------------------------------------

TEST_F(JScriptTest, TheAbortFlagStopsAScriptAtItsNextHostCall) {
  // RequestStop on the fourth pass sets the abort flag. Count ran only on passes 0 to 2, giving 3
  // calls; neither the guarded Count nor the final one adds to that.
  Run("function Main() {\n"
      "  for (var i = 0; i < 100; i++) {\n"
      "    if (i == 3) Probe.RequestStop();\n"
      "    try { Probe.Count(); } catch (e) {}\n"
      "  }\n"
      "  Probe.Count();\n"
      "}");
  EXPECT_EQ(3, probe.Calls);
  EXPECT_TRUE(engine.Aborted());
  // The stop is recorded by the engine, and the user interface's own abort request stays unset.
  EXPECT_FALSE(ui.AbortRequested());
  // A stop is no script error: no report, no box.
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(ui.Messages.empty());
}

TEST_F(JScriptTest, ReentrantCallsKeepTheirOwnValues) {
  // The script calls the host, which calls the script again through Scripting.
  engine.AddNamedItem("Scripting", &engine, false);
  const Variant r =
      Run("function Inner(n) { return Probe.Twice(n) + 1; }\n"
          "function Main() { return Probe.Twice(Scripting.Inner(Probe.Twice(5))); }");
  ASSERT_TRUE(errors.empty()) << errors[0];
  // Twice(5) gives 10, Inner gives 2 * 10 + 1 = 21, and the outer Twice gives 42. Each nested call
  // keeps its own argument and result.
  EXPECT_EQ(2 * (2 * 10 + 1), r.AsInt());
}

}  // namespace
