#include "core/VarsAutomation.h"

void TVarsAutomation::CheckIndex(int index, int count) {
  if (index < 0 || index >= count) throw KVAO_Exception("Index %d out of range %d..%d", index, 0, count - 1);
}

void TVarsAutomation::DeclareUserVariableMembers(TListVars& vars) {
  TListVars* v = &vars;
  DeclareProcedure("SetUserVariable", {KVST_STRING, KVST_STRING},
                   [v] { v->SetString(GetArgString(1), GetArgString(2)); });
  DeclareProcedure("SetUserVariable", {KVST_STRING, KVST_BOOL},
                   [v] { v->SetBoolean(GetArgString(1), GetArgBool(2)); });
  DeclareProcedure("SetUserVariable", {KVST_STRING, KVST_INT},
                   [v] { v->SetInteger(GetArgString(1), GetArgInt(2)); });
  DeclareReadOnlyProperty("CountUserVariables", KVST_INT, [v](Variant& r) { r = Variant::Int(v->Count()); });
  DeclareFunction("UserVariableName", {KVST_INT}, [v](Variant& r) {
    int i = GetArgInt(1);
    CheckIndex(i, v->Count());
    r = Variant::String(v->Item(i).Name);
  });
  DeclareFunction("UserVariableType", {KVST_INT}, [v](Variant& r) {
    int i = GetArgInt(1);
    CheckIndex(i, v->Count());
    r = Variant::Byte(v->Item(i).VarType);
  });
  DeclareFunction("GetUserVariable", {KVST_STRING},
                  [v](Variant& r) { r = Variant::String(v->GetString(GetArgString(1))); });
  DeclareFunction("GetUserVariable", {KVST_STRING},
                  [v](Variant& r) { r = Variant::Bool(v->GetBoolean(GetArgString(1))); });
  DeclareFunction("GetUserVariable", {KVST_STRING}, [v](Variant& r) {
    r = Variant::Int(static_cast<std::int32_t>(v->GetInteger(GetArgString(1))));
  });
}
