// The VBScript engine behind the scripting host: values crossing to the host with their
// Variant types, late-bound members, global members, procedures the host calls with
// ByRef arguments, errors with the host's messages and places, and the user's stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Attribute.h"
#include "core/ModelEntities.h"
#include "core/model.h"
#include "script/MsScriptEngine.h"
#include "script/ScriptProbe.h"
#include "support/ScriptedUserDialogs.h"
#include "support/ScriptedUserInteraction.h"

namespace {

// The fixture's members are built in declaration order, so ui, model and probe exist before engine
// takes the model's address. They are destroyed in reverse order, so the engine goes first, while
// the probe it was given still exists.
class VBScriptTest : public ::testing::Test {
 protected:
  VBScriptTest() {
    engine.OnError = [this](TScriptEngine&, const std::string& source, int column, int line,
                            const std::string& description) {
      errors.push_back(source + "|" + description + "|" + std::to_string(line) + "|" +
                       std::to_string(column));
    };
    // With false, the script reaches the probe's members only through the name Probe. The
    // GlobalMembers test passes true on its own engine so that the members answer without the
    // name.
    engine.AddNamedItem("Probe", &probe, false);
  }

  // The second argument names the procedure to call once the text is loaded. A Sub Main leaves the
  // result as a default Variant, which the callers ignore.
  Variant Run(const std::string& text) {
    Variant result;
    engine.ExecuteText(text, "Main", result);
    return result;
  }

  // The MsgBox test queues its answers on ui and reads back the texts shown.
  TScriptedUserInteraction ui;
  TModel model;
  TScriptProbe probe;
  TScriptEngine2 engine{"VBScript", nullptr, &model};
  std::vector<std::string> errors;
};

struct TToHostCase {
  const char* Expression;
  VARTYPE Type;
};

class VBValuesToHost : public VBScriptTest, public ::testing::WithParamInterface<TToHostCase> {};

// The streamed errors[0] is only evaluated when the assertion fails, so an empty vector is never
// indexed.
TEST_P(VBValuesToHost, ArriveWithTheirVariantType) {
  Run(std::string("Sub Main\n  Probe.Take ") + GetParam().Expression + "\nEnd Sub");
  ASSERT_TRUE(errors.empty()) << errors[0];
  ASSERT_EQ(1u, probe.Taken.size());
  EXPECT_EQ(GetParam().Type, probe.Taken[0].Type()) << GetParam().Expression;
}

// 1 fits an Integer and arrives as VT_I2, while 70000 exceeds 32767 and arrives as VT_I4. CByte is
// the only case whose host type differs from its script subtype.
INSTANTIATE_TEST_SUITE_P(
    Host, VBValuesToHost,
    ::testing::Values(TToHostCase{"1", VT_I2}, TToHostCase{"70000", VT_I4},
                      TToHostCase{"1.5", VT_R8}, TToHostCase{"\"a\"", VT_BSTR},
                      TToHostCase{"True", VT_BOOL}, TToHostCase{"Null", VT_NULL},
                      TToHostCase{"Empty", VT_EMPTY}, TToHostCase{"#1/2/2024#", VT_DATE},
                      TToHostCase{"CSng(1.5)", VT_R4}, TToHostCase{"Probe", VT_DISPATCH},
                      // A byte travels as an integer: integer-only members take it.
                      TToHostCase{"CByte(5)", VT_I4}));

TEST_F(VBScriptTest, AByteReachesAnIntegerOnlyMember) {
  // Twice(21) gives 42 only if the byte argument was accepted as an integer.
  EXPECT_EQ(42, Run("Function Main\n  Main = Probe.Twice(CByte(21))\nEnd Function").AsInt());
  EXPECT_TRUE(errors.empty());
}

// The same probe property is written as VALUE and read as value. It keeps "set", and the script
// appends "!" after reading it back.
TEST_F(VBScriptTest, PropertiesAreReadAndWrittenInAnyLetterCase) {
  EXPECT_EQ("set!", Run("Function Main\n  probe.VALUE = \"set\"\n  Main = Probe.value & \"!\"\n"
                        "End Function")
                        .AsString());
  EXPECT_EQ("set", probe.Value.AsString());
  // Self returns an object whose InterfaceName the script reads again through late binding.
  EXPECT_EQ("IProbe",
            Run("Function Main\n  Main = Probe.Self.InterfaceName\nEnd Function").AsString());
}

TEST_F(VBScriptTest, AHostFailureIsAScriptErrorWithItsPlace) {
  Run("Sub Main\n  x = 1\n  Probe.Fail\nEnd Sub");
  EXPECT_EQ((std::vector<std::string>{"VBScript runtime error|Probe failed|2|2"}), errors);
}

TEST_F(VBScriptTest, OnErrorResumeNextCatchesAHostFailure) {
  // Under Resume Next the host's message lands in Err.Description and OnError is never called.
  EXPECT_EQ("Probe failed/after", Run("Function Main\n  On Error Resume Next\n  Probe.Fail\n"
                                      "  Main = Err.Description & \"/after\"\nEnd Function")
                                      .AsString());
  EXPECT_TRUE(errors.empty());
}

TEST_F(VBScriptTest, InputBoxAsksThroughTheProgramsInputBox) {
  const std::string script =
      "Function Main\n  Main = \"[\" & InputBox(\"Table name?\", \"Rename\", \"orders\") & \"]\"\n"
      "End Function";
  // Without dialogs (the command-line tool) the default answers.
  EXPECT_EQ("[orders]", Run(script).AsString());
  // The later runs go through dialogs, which is never handed to the engine. Its TextAnswers are
  // used in order: "invoices", then nullopt, which stands for a cancel.
  TScriptedUserDialogs dialogs;
  dialogs.TextAnswers = {std::string("invoices"), std::nullopt};
  EXPECT_EQ("[invoices]", Run(script).AsString());
  EXPECT_EQ("[]", Run(script).AsString()) << "a cancelled input box gives an empty string";
  // Only the two runs made while dialogs existed are recorded, each as "title|prompt|default".
  EXPECT_EQ((std::vector<std::string>{"Rename|Table name?|orders", "Rename|Table name?|orders"}),
            dialogs.Inputs);
  EXPECT_TRUE(errors.empty());
}

TEST_F(VBScriptTest, AnUnknownMemberSaysSo) {
  Run("Sub Main\n  Probe.NoSuchThing\nEnd Sub");
  EXPECT_EQ((std::vector<std::string>{
                "VBScript runtime error|Object doesn't support this property or method|1|2"}),
            errors);
}

TEST_F(VBScriptTest, ASyntaxErrorIsACompilationErrorAndRunsNothing) {
  // The top-level Probe.Count comes before the faulty line, yet probe.Calls stays 0, because
  // compiling fails before anything runs. The column, 14, is the end of "  For i = 1 To", where an
  // expression was expected.
  EXPECT_FALSE(engine.LoadScript("Probe.Count\nSub Main\n  For i = 1 To\nEnd Sub"));
  EXPECT_EQ((std::vector<std::string>{"VBScript compilation error|Expected expression|2|14"}),
            errors);
  EXPECT_EQ(0, probe.Calls);
}

TEST_F(VBScriptTest, TheHostCallsProceduresWithArgumentsAndGetsByRefOnesBack) {
  ASSERT_TRUE(
      engine.LoadScript("Function Add(a, b)\n  Add = a + b\nEnd Function\n"
                        "Sub Bump(x, ByVal y)\n  x = x + 1\n  y = y + 1\nEnd Sub"));
  Variant result;
  // A string "3" added to an Integer gives a Double, so the result is read as a real, 5.0.
  DispParams args = MakeArgs({Variant::Int(2), Variant::String("3")});
  EXPECT_EQ(S_OK, engine.CallProcedureWithArgs("Add", DISPATCH_METHOD, result, args));
  EXPECT_EQ(5.0, result.AsReal());
  DispParams bump = MakeArgs({Variant::Int(7), Variant::Int(7)});
  // The lower-case "bump" still finds Bump.
  EXPECT_EQ(S_OK, engine.CallProcedureWithArgs("bump", DISPATCH_METHOD, result, bump));
  // Last first: the ByVal argument stays, the ByRef one comes back incremented.
  EXPECT_EQ(7, bump.Args[0].AsInt());
  EXPECT_EQ(8, bump.Args[1].AsInt());
  // An unknown name yields -1, not an error.
  EXPECT_EQ(-1, engine.GetDispID("NoSuchProcedure"));
}

TEST_F(VBScriptTest, GlobalMembersAreReachedWithoutTheName) {
  // This separate engine registers the probe as global, so Value and Twice resolve without a
  // prefix. Twice(4) & "g" gives "8g".
  TScriptEngine2 global{"VBScript", nullptr, &model};
  global.AddNamedItem("Probe", &probe, true);
  Variant result;
  global.ExecuteText("Function Main\n  Value = \"g\"\n  Main = Twice(4) & Value\nEnd Function",
                     "Main", result);
  EXPECT_EQ("8g", result.AsString());
  EXPECT_EQ("g", probe.Value.AsString());
}

TEST_F(VBScriptTest, ALoopThatNeverCallsTheHostStopsWhenTheUserAsks) {
  // The loop never calls back into the host, so the stop must be noticed inside the interpreter.
  // Aborting does not raise an error.
  Run("Sub Main\n  Probe.RequestStop\n  Do\n    i = i + 1\n  Loop\nEnd Sub");
  EXPECT_TRUE(engine.Aborted());
  EXPECT_TRUE(errors.empty());
}

TEST_F(VBScriptTest, RecursionWithoutEndStopsWhenTheUserAsks) {
  // The stop takes effect before the unending recursion can exhaust the stack, which is why no
  // "Out of stack space" error appears.
  Run("Sub Main\n  Probe.RequestStop\n  F\nEnd Sub\nSub F\n  F\nEnd Sub");
  EXPECT_TRUE(engine.Aborted());
  EXPECT_TRUE(errors.empty());
}

TEST_F(VBScriptTest, ForEachWalksAListOfTheObjectModel) {
  const char* script =
      "Function Main\n  For Each e In Model.Entities\n    s = s & e.Name & \":\"\n"
      "    For Each a In e.Attributes: s = s & a.Name & \" \": Next\n  Next\n"
      "  Main = \"[\" & s & \"]\"\nEnd Function";
  // Only this test names the model for the script. The first run sees an empty model and gives
  // "[]".
  engine.AddNamedItem("Model", &model, false);
  EXPECT_EQ("[]", Run(script).AsString());
  TEntity* customer = AddEntity(model);
  customer->Name = "Customer";
  AddAttributeFor(model, *customer)->Name = "Id";
  AddAttributeFor(model, *customer)->Name = "Name";
  AddEntity(model)->Name = "Order";
  EXPECT_EQ("[Customer:Id Name Order:]", Run(script).AsString());
  EXPECT_EQ(std::vector<std::string>{}, errors);
}

// An instance of a script class given to the host is an automation object that calls back
// into the script: members by name in any letter case, the instance itself when it returns.
TEST_F(VBScriptTest, AScriptObjectLentToTheHostCallsBackIntoTheScript) {
  // The top-level code runs at load time: it creates c, sets Step to 2 and lends c to the host
  // through Take.
  ASSERT_TRUE(engine.LoadScript(
      "Class Counter\n  Public Step\n  Private m_N\n"
      "  Public Property Get N: N = m_N: End Property\n"
      "  Public Sub Add(k): m_N = m_N + k * Step: End Sub\n"
      "  Public Function Fail: Err.Raise 1001, \"Counter\", \"no way\": End Function\n"
      "End Class\n"
      "Set c = New Counter: c.Step = 2\nProbe.Take c\n"));
  ASSERT_EQ(1u, probe.Taken.size());
  ASSERT_EQ(VT_DISPATCH, probe.Taken[0].Type());
  IDispatch* counter = probe.Taken[0].AsDispatch();
  ASSERT_NE(nullptr, counter);
  // GetIDsOfNames fills one ID per name. The lambda returns the first and only one.
  const auto id = [counter](const char* name) {
    std::vector<DISPID> ids;
    counter->GetIDsOfNames({name}, ids);
    return ids.at(0);
  };
  EXPECT_EQ(-1, id("NoSuchMember"));
  // Private members are hidden from the host just like unknown ones.
  EXPECT_EQ(-1, id("m_N"));  // private
  EXPECT_EQ(id("ADD"), id("add"));
  DispParams add = MakeArgs({Variant::Int(5)});
  // m_N starts Empty, so Add(5) with Step 2 makes it 0 + 5 * 2 = 10.
  EXPECT_EQ(S_OK, counter->Invoke(id("aDD"), DISPATCH_METHOD, add, nullptr, nullptr));
  DispParams put = MakeArgs({Variant::Int(10)});
  // Changing Step to 10 afterwards does not touch m_N, so N still reads 10.
  EXPECT_EQ(S_OK, counter->Invoke(id("step"), DISPATCH_PROPERTYPUT, put, nullptr, nullptr));
  DispParams none;
  Variant n;
  EXPECT_EQ(S_OK, counter->Invoke(id("n"), DISPATCH_PROPERTYGET, none, &n, nullptr));
  EXPECT_EQ(10, n.AsInt());
  ExcepInfo excep;
  // Err.Raise inside the method becomes DISP_E_EXCEPTION, with its description and number in
  // excep.
  EXPECT_EQ(DISP_E_EXCEPTION, counter->Invoke(id("Fail"), DISPATCH_METHOD, none, &n, &excep));
  EXPECT_EQ("no way", excep.Description);
  EXPECT_EQ(1001, excep.Scode);

  // The host stores it and gives it back: the script sees its own object, and a host call
  // that fails inside it is the script's error.
  probe.Prepared = {probe.Taken[0]};
  // Give(0) returns the stored object, and Is shows it is the same instance as c. back.Fail sets
  // Err.Number to 1001 under Resume Next, and N is still 10.
  EXPECT_EQ("True 10 1001",
            Run("Function Main\n  Set back = Probe.Give(0)\n  On Error Resume Next\n"
                "  back.Fail\n  Main = (back Is c) & \" \" & back.N & \" \" & Err.Number\n"
                "End Function")
                .AsString());
  EXPECT_EQ(std::vector<std::string>{}, errors);
}

TEST_F(VBScriptTest, ClassTerminateRunsForWhatIsLeftWhenTheScriptEnds) {
  {
    // The engine lives only inside this block, so leaving the block ends the script and destroys
    // what it still holds.
    TScriptEngine2 local{"VBScript", nullptr, &model};
    local.AddNamedItem("Probe", &probe, false);
    ASSERT_TRUE(local.LoadScript(
        "Class C\n  Public Tag\n  Sub Class_Terminate: Probe.Take Tag: End Sub\nEnd Class\n"
        "Set a = New C: a.Tag = \"a\"\nSet b = New C: b.Tag = \"b\"\nSet a = Nothing\n"
        "Set lent = New C: lent.Tag = \"lent\": Probe.Take lent"));
    // At load, a's terminate runs when a is set to Nothing, then lent is taken. That makes two
    // entries: "a" first, then the object.
    ASSERT_EQ(2u, probe.Taken.size());
    EXPECT_EQ("a", probe.Taken[0].AsString());
    // Clearing drops the host's hold on lent, so it too is left to be released when the engine
    // goes.
    probe.Taken.clear();
  }
  ASSERT_EQ(2u, probe.Taken.size());
  std::vector<std::string> tags{probe.Taken[0].AsString(), probe.Taken[1].AsString()};
  // The two terminates at the end may run in either order, so the tags are sorted before
  // comparing.
  std::sort(tags.begin(), tags.end());
  EXPECT_EQ((std::vector<std::string>{"b", "lent"}), tags);
}

TEST_F(VBScriptTest, MsgBoxGoesThroughTheUserInteraction) {
  ui.Answer(TModalResult::No);
  // MsgBox with buttons 4 (Yes/No) returns 7 for the queued No answer.
  EXPECT_EQ(7, Run("Function Main\n  Main = MsgBox(\"Go on?\", 4)\nEnd Function").AsInt());
  EXPECT_EQ((std::vector<std::string>{"Go on?"}), ui.Texts());
}

}  // namespace
