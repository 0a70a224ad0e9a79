/*
 * Declares the user-variable script members of an automation object. Each handler works on the
 * TListVars passed in, through a captured pointer, so that list must outlive the declared members.
 */
#include "core/VarsAutomation.h"

void TVarsAutomation::CheckIndex(int index, int count) {
  if (index < 0 || index >= count)
    throw KVAO_Exception("Index %d out of range %d..%d", index, 0, count - 1);
}

void TVarsAutomation::DeclareUserVariableMembers(TListVars& vars) {
  TListVars* v = &vars;
  // The three SetUserVariable forms differ by the type of the second argument, and each one goes
  // to the setter of that kind.
  DeclareProcedure("SetUserVariable", {KVST_STRING, KVST_STRING}, [v](TKvaoCall& call) {
    v->SetString(call.GetArgString(1), call.GetArgString(2));
  });
  DeclareProcedure("SetUserVariable", {KVST_STRING, KVST_BOOL}, [v](TKvaoCall& call) {
    v->SetBoolean(call.GetArgString(1), call.GetArgBool(2));
  });
  DeclareProcedure("SetUserVariable", {KVST_STRING, KVST_INT}, [v](TKvaoCall& call) {
    v->SetInteger(call.GetArgString(1), call.GetArgInt(2));
  });
  DeclareReadOnlyProperty("CountUserVariables", KVST_INT,
                          [v](Variant& r) { r = Variant::Int(v->Count()); });
  DeclareFunction("UserVariableName", {KVST_INT}, [v](TKvaoCall& call, Variant& r) {
    int i = call.GetArgInt(1);
    // Count parses the list, so the index is checked against the parsed items before Item reads
    // one.
    CheckIndex(i, v->Count());
    r = Variant::String(v->Item(i).Name);
  });
  DeclareFunction("UserVariableType", {KVST_INT}, [v](TKvaoCall& call, Variant& r) {
    int i = call.GetArgInt(1);
    CheckIndex(i, v->Count());
    r = Variant::Byte(v->Item(i).VarType);
  });
  DeclareFunction("GetUserVariable", {KVST_STRING}, [v](TKvaoCall& call, Variant& r) {
    r = Variant::String(v->GetString(call.GetArgString(1)));
  });
  // Reads the value through GetBoolean, where a value that is not an integer gives false.
  DeclareFunction("GetUserVariable", {KVST_STRING}, [v](TKvaoCall& call, Variant& r) {
    r = Variant::Bool(v->GetBoolean(call.GetArgString(1)));
  });
  // Reads the value through GetInteger, which throws EVariableError for a value that is not an
  // integer.
  DeclareFunction("GetUserVariable", {KVST_STRING}, [v](TKvaoCall& call, Variant& r) {
    r = Variant::Int(static_cast<std::int32_t>(v->GetInteger(call.GetArgString(1))));
  });
}
