// The members of a terminator.

#include "core/Terminator.h"
#include "core/automation/FieldMembers.h"
#include "core/automation/MemberHelpers.h"

void TTerminator::DefineMembers() {
  TBase::DefineMembers();
  // Name is declared by hand as a read-only string, before the described fields.
  DeclareReadOnlyProperty("Name", KVST_STRING, kvm::GetString(Name));
  DeclareFieldMembers(*this, Fields());
}
