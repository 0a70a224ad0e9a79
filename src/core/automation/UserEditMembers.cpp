// The members of a user editor.

#include "core/UserEdit.h"
#include "core/automation/FieldMembers.h"

void TUserEdit::DefineMembers() {
  TBase::DefineMembers();
  DeclareFieldMembers(*this, Fields());
}
