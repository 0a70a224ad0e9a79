// The members of a data flow.

#include "core/DataFlow.h"
#include "core/automation/FieldMembers.h"
#include "core/automation/MemberHelpers.h"

// The hook keyed "ProcessId" declares the read-only ID just before the described ProcessId member,
// and "Description" puts Name before Description, keeping script order.
void TDataFlow::DefineMembers() {
  TBase::DefineMembers();
  DeclareFieldMembers(
      *this, Fields(),
      {{"ProcessId", [this] { DeclareReadOnlyProperty("ID", KVST_INT, kvm::GetInt(ID)); }},
       {"Description",
        [this] { DeclareReadOnlyProperty("Name", KVST_STRING, kvm::GetString(Name)); }}});
}
