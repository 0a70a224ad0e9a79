// The members of a user editor.

#include "core/UserEdit.h"
#include "core/automation/MemberHelpers.h"

void TUserEdit::DefineMembers() {
  TBase::DefineMembers();
  DeclareReadOnlyProperty("Caption", KVST_STRING, kvm::GetString(Caption));
  DeclareReadOnlyProperty("Type", KVST_INT, kvm::GetByte(Type));
  DeclareReadOnlyProperty("Enabled", KVST_BOOL, kvm::GetBool(Enabled));
  // The kind of object the editor is offered for.
  DeclareReadOnlyProperty("Availability", KVST_INT, kvm::GetShort(Level));
}
