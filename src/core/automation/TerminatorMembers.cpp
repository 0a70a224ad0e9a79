// The members of a terminator.

#include "core/Terminator.h"
#include "core/automation/MemberHelpers.h"

void TTerminator::DefineMembers() {
  TBase::DefineMembers();
  DeclareReadOnlyProperty("Name", KVST_STRING, kvm::GetString(Name));
  DeclareReadOnlyProperty("Description", KVST_STRING, kvm::GetString(Description));
  DeclareReadOnlyProperty("Notes", KVST_STRING, kvm::GetString(Notes));
  DeclareReadOnlyProperty("ProcessId", KVST_INT, kvm::GetInt(ProcessId));
  DeclareReadOnlyProperty("ParentId", KVST_INT, kvm::GetInt(ParentId));
}
