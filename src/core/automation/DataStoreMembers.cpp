// The members of a data store.

#include "core/DataStore.h"
#include "core/automation/MemberHelpers.h"

void TDataStore::DefineMembers() {
  TBase::DefineMembers();
  DeclareReadOnlyProperty("Name", KVST_STRING, kvm::GetString(Name));
  DeclareReadOnlyProperty("Description", KVST_STRING, kvm::GetString(Description));
  DeclareReadOnlyProperty("ProcessId", KVST_INT, kvm::GetInt(ProcessId));
  DeclareReadOnlyProperty("ParentId", KVST_INT, kvm::GetInt(ParentId));
  DeclareReadOnlyProperty("EntityId", KVST_INT, kvm::GetInt(EntityId));
  DeclareProperty("Notes", KVST_STRING, kvm::GetString(Notes), kvm::SetString(Notes));
}
