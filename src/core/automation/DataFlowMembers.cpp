// The members of a data flow.

#include "core/DataFlow.h"
#include "core/automation/MemberHelpers.h"

void TDataFlow::DefineMembers() {
  TBase::DefineMembers();
  DeclareReadOnlyProperty("ID", KVST_INT, kvm::GetInt(ID));
  DeclareReadOnlyProperty("ProcessId", KVST_INT, kvm::GetInt(ProcessId));
  DeclareReadOnlyProperty("FromId", KVST_INT, kvm::GetInt(FromId));
  DeclareReadOnlyProperty("ToId", KVST_INT, kvm::GetInt(ToId));
  DeclareReadOnlyProperty("ParentId", KVST_INT, kvm::GetByte(ParentId));
  DeclareReadOnlyProperty("Type", KVST_INT, kvm::GetByte(Type));
  DeclareReadOnlyProperty("FromObjType", KVST_INT, kvm::GetByte(FromObjType));
  DeclareReadOnlyProperty("ToObjType", KVST_INT, kvm::GetByte(ToObjType));
  DeclareReadOnlyProperty("Name", KVST_STRING, kvm::GetString(Name));
  DeclareReadOnlyProperty("Description", KVST_STRING, kvm::GetString(Description));
  DeclareReadOnlyProperty("Notes", KVST_STRING, kvm::GetString(Notes));
}
