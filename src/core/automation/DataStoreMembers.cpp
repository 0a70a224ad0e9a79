// The members of a data store.

#include "core/DataStore.h"
#include "core/automation/FieldMembers.h"
#include "core/automation/MemberHelpers.h"

void TDataStore::DefineMembers() {
  TBase::DefineMembers();
  DeclareReadOnlyProperty("Name", KVST_STRING, kvm::GetString(Name));
  DeclareFieldMembers(*this, Fields());
}
