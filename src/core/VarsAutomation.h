#pragma once
// Base of the automation classes that carry user variables (the model and every model
// object): declares the script members that read and write them.

#include "core/Variables.h"
#include "script/kvao/KVAO.h"

class TVarsAutomation : public TKVAO2 {
 protected:
  // Declares the script members of described fields (core/automation/FieldMembers.h).
  friend class TFieldMembers;

  // SetUserVariable (three forms), CountUserVariables, UserVariableName,
  // UserVariableType and GetUserVariable (three forms, the first one wins).
  void DeclareUserVariableMembers(TListVars& vars);
  // "Index %d out of range %d..%d" unless 0 <= index < count.
  static void CheckIndex(int index, int count);
};
