#pragma once
// An automation object for script tests: it records what a script hands it and gives back
// prepared values, and it can fail or ask to stop the run.

#include <string>
#include <vector>

#include "platform/UserInteraction.h"
#include "script/kvao/KVAO.h"

class TScriptProbe : public TKVAO2 {
 public:
  std::vector<Variant> Taken;     // the argument of each Take call
  std::vector<Variant> Prepared;  // what Give(i) answers
  Variant Value;                  // the property Value
  int Calls = 0;                  // host calls that reached Count
  std::string InterfaceName = "IProbe";

  std::string GetInterfaceName() const override { return InterfaceName; }

 protected:
  void DefineMembers() override {
    TKVAO2::DefineMembers();
    // Untyped: takes any one value as it arrives.
    DeclareProcedure("Take", {}, [this](TKvaoCall& call) {
      Taken.push_back(call.GetArgCount() > 0 ? call.GetArgVariant(1) : Variant());
    });
    DeclareFunction("Give", {KVST_INT}, [this](TKvaoCall& call, Variant& r) {
      r = Prepared.at(static_cast<std::size_t>(call.GetArgInt(1)));
    });
    DeclareFunction("Twice", {KVST_INT},
                    [](TKvaoCall& call, Variant& r) { r = Variant::Int(2 * call.GetArgInt(1)); });
    DeclareProperty(
        "Value", KVST_STRING, [this](Variant& r) { r = Value; },
        [this](TKvaoCall& call) { Value = call.GetArgVariant(1); });
    DeclareReadOnlyProperty("Self", KVST_DISP, [this](Variant& r) { r = Variant::Dispatch(this); });
    DeclareProcedure("Fail", {}, [] { throw KVAO_Exception("Probe failed"); });
    DeclareProcedure("Count", {}, [this] { ++Calls; });
    // Asks to stop the run, as the user's Stop button does.
    DeclareProcedure("RequestStop", {}, [] { UserInteraction().SetAbortRequested(true); });
  }
};
