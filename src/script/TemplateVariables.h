#pragma once
// TVariables: the "Variables" of script runs (interface "IInterfaceName"): variables that a
// script defines (usually in its "DefineVariables" procedure) and that the user fills in
// before the run. Each variable also answers as a property of its own name.
//
//   TVariables vars;
//   vars.Define("Count", "Number of rows", tvInteger);
//   // script: Variables.Count = 5; Log.Writeln(Variables.Count);

#include <string>
#include <vector>

#include "script/kvao/KVAO.h"

// Variable kinds.
enum TTemplateVariableKind : int {
  tvText = 0,
  tvBoolean = 1,
  tvInteger = 2,
  tvDate = 3,
  tvChoice = 4
};

struct TTemplateVariable {
  struct TItem {
    std::string Text;
    std::int32_t Value = 0;
  };
  std::string Name;
  std::string Caption;
  std::uint8_t Kind = tvText;
  Variant Value;  // empty until set; a choice: the chosen item's position, -1 for none
  std::vector<TItem> Items;

  // The position the value names; -1 for none (also when empty or not a number).
  int ChosenPosition() const;
};

class TVariables : public TKVAO2 {
 public:
  static constexpr const char* kMsgUnknown = "Variable \"%s\" doesn't exist.";
  static constexpr DISPID kFirstVariableId = 4004;
  static constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000Eu);

  std::vector<TTemplateVariable> Items;

  void Define(const std::string& name, const std::string& caption, int kind);
  // The variable of a name (trimmed, any letter case), or null.
  TTemplateVariable* Find(const std::string& name);
  // KVAO_Exception kMsgUnknown for an unknown variable.
  TTemplateVariable& Get(const std::string& name);

  std::string GetInterfaceName() const override { return "IInterfaceName"; }

 protected:
  void DefineMembers() override;
  HRESULT LookupMember(const std::vector<std::string>& names, DISPID& dispId) override;
  HRESULT InvokeMember(DISPID dispId, std::uint16_t flags, DispParams& params,
                       Variant* result) override;
};
