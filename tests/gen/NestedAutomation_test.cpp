// Automation calls nested through the generator: a script calls a model member, the member
// reaches the model's definition, the definition runs a script template through the
// generator's SCRIPT macro, and that script calls model members again, with other
// arguments and failing ones, before the outer member finishes its own call.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/model.h"
#include "gen/GenTestSupport.h"
#include "support/AutomationCall.h"
#include "support/FakeModelDefinition.h"

namespace {

// A definition whose type list is produced by running the script template "types" through
// the generator, up to a depth, each time the model asks for the types.
class TScriptedTypes : public TFakeModelDefinition {
 public:
  TListOf<TDataType>& DataTypes() override {
    if (Gen && Depth < MaxDepth) {
      ++Depth;
      try {
        Expansions.push_back(Gen->Expand("SCRIPT(types)"));
      } catch (...) {
        --Depth;
        throw;
      }
      --Depth;
    }
    return Types;
  }
  TGenerator* Gen = nullptr;
  int Depth = 0;
  int MaxDepth = 2;
  std::vector<std::string> Expansions;
};

// A stand-in script engine: a run hands its depth (1 for the outermost run) to the test's
// script, which calls model members by name.
class TCallingRunner : public IScriptRunner {
 public:
  std::string LanguageName(int) const override { return "VBScript"; }
  bool Supports(const std::string&) const override { return true; }
  Variant Run(TGenerator&, const TScriptRun&) override {
    ++m_Depth;
    try {
      Script(m_Depth);
    } catch (...) {
      --m_Depth;
      throw;
    }
    --m_Depth;
    return Variant::String("ran");
  }
  std::function<void(int depth)> Script;

 private:
  int m_Depth = 0;
};

// The name of the model object a call answered.
std::string ObjectName(const Variant& value) {
  const auto* object = dynamic_cast<const TBase*>(value.Deref().AsDispatch());
  return object ? object->Name : "(none)";
}

class NestedAutomationTest : public ::testing::Test {
 protected:
  NestedAutomationTest() {
    Def.AddType("Integer", "INTEGER");
    Def.AddType("Text", "VARCHAR", true);
    Def.AddType("Money", "DECIMAL", true, true);
    Def.Gen = &Bed.Gen;
    Bed.Model.Definition = &Def;
    Orders = Bed.Model.Entities.AddNew();
    Orders->Name = "Orders";
    Bed.Model.Entities.AddNew()->Name = "Lines";
    TTemplate* script = Bed.AddTemplate(tlModel, "types", "Sub Main\nEnd Sub");
    script->Language = 2;
    Bed.Gen.SetScriptRunner(&Runner);
    Runner.Script = [this](int depth) { Script(depth); };
  }

  // The script: at depth 1 it asks for a type (which runs the script again at depth 2),
  // then makes calls that fail; at depth 2 it makes calls that fail. Every call is logged
  // as "<depth> <call>: <answer>".
  void Script(int depth) {
    // A call in an expression (with a place for the result) or as a statement (without).
    auto call = [&](bool expression, TKVAO& object, const std::string& text,
                    const std::string& member, std::uint16_t flags, std::vector<Variant> args) {
      TCallResult r = CallMember(object, member, flags, std::move(args), expression);
      std::string answer =
          r.Hr == S_OK ? (r.Value.Deref().BaseType() == VT_DISPATCH ? ObjectName(r.Value) : "ok")
                       : r.Excep.Description + " [" + r.Excep.Source + "]";
      Log.push_back(std::to_string(depth) + " " + text + ": " + answer);
    };
    if (depth == 1) {
      call(true, Bed.Model, "DataTypes(0)", "DataTypes", DISPATCH_METHOD, {Variant::Int(0)});
      call(true, Bed.Model, "Entities(5)", "Entities", DISPATCH_METHOD, {Variant::Int(5)});
      call(true, Bed.Model, "GetDataType('x')", "GetDataType", DISPATCH_METHOD,
           {Variant::String("x")});
      call(false, *Orders, "Generate = 'yes'", "Generate", DISPATCH_PROPERTYPUT,
           {Variant::String("yes")});
    } else {
      call(true, Bed.Model, "Entities(9)", "Entities", DISPATCH_METHOD, {Variant::Int(9)});
      call(true, Bed.Model, "GetEntity(77)", "GetEntity", DISPATCH_METHOD, {Variant::Int(77)});
      call(false, Bed.Model, "SetUserVariable('seen', 2)", "SetUserVariable", DISPATCH_METHOD,
           {Variant::String("seen"), Variant::Int(2)});
    }
  }

  TScriptedTypes Def;
  TGenTestBed Bed;
  TCallingRunner Runner;
  TEntity* Orders = nullptr;
  std::vector<std::string> Log;
};

TEST_F(NestedAutomationTest, InnerCallsReportTheirOwnErrorsAndTheOuterCallKeepsItsArguments) {
  struct Case {
    std::string member;
    std::vector<Variant> args;
    std::string answer;  // the object's name, or "<message> [<source>]"
  };
  const std::vector<Case> cases = {
      {"DataTypes", {Variant::Int(2)}, "Money"},
      {"DataTypes", {Variant::Int(1)}, "Text"},
      {"DataTypes", {Variant::Int(3)}, "Index 3 out of range 0..2 [DATATYPES]"},
      {"GetDataType", {Variant::Int(2)}, "Text"},
      {"GetDataType", {Variant::Int(99)}, "Id 99 out of range. [GETDATATYPE]"},
  };
  const std::vector<std::string> inner = {
      "2 Entities(9): Index 9 out of range 0..1 [ENTITIES]",
      "2 GetEntity(77): Id 77 out of range. [GETENTITY]",
      "2 SetUserVariable('seen', 2): ok",
      "1 DataTypes(0): Integer",
      "1 Entities(5): Index 5 out of range 0..1 [ENTITIES]",
      "1 GetDataType('x'): Invalid type or number of arguments [GETDATATYPE]",
      "1 Generate = 'yes': Internal error: Argument is not of the expected type [GENERATE]",
  };
  for (const Case& c : cases) {
    Log.clear();
    Def.Expansions.clear();
    TCallResult r = CallMember(Bed.Model, c.member, DISPATCH_METHOD, c.args);
    std::string answer =
        r.Hr == S_OK ? ObjectName(r.Value) : r.Excep.Description + " [" + r.Excep.Source + "]";
    EXPECT_EQ(c.answer, answer) << c.member;
    EXPECT_EQ(inner, Log) << c.member;
    EXPECT_EQ((std::vector<std::string>{"ran", "ran"}), Def.Expansions) << c.member;
    EXPECT_EQ(0, Def.Depth);
  }
  EXPECT_EQ(2, Bed.Model.UserVariables.GetInteger("seen"));
}

TEST_F(NestedAutomationTest, OuterArgumentErrorAfterTheNestedRunNamesTheOuterMember) {
  // The wrong argument type is caught before the handler runs: nothing nested happens.
  TCallResult r = CallMember(Bed.Model, "DataTypes", DISPATCH_METHOD, {Variant::String("2")});
  EXPECT_EQ("Invalid type or number of arguments", r.Excep.Description);
  EXPECT_EQ("DATATYPES", r.Excep.Source);
  EXPECT_TRUE(Log.empty());
  // A negative position fails only after the nested script ran and failed.
  r = CallMember(Bed.Model, "datatypes", DISPATCH_METHOD, {Variant::Int(-1)});
  EXPECT_EQ("Index -1 out of range 0..2", r.Excep.Description);
  EXPECT_EQ("DATATYPES", r.Excep.Source);
  ASSERT_EQ(7u, Log.size());
  EXPECT_EQ("1 Generate = 'yes': Internal error: Argument is not of the expected type [GENERATE]",
            Log.back());
}

}  // namespace
