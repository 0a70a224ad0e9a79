// The members of a database role.

#include "core/UserRole.h"
#include "core/automation/FieldMembers.h"

void TUserRole::DefineMembers() {
  TBase::DefineMembers();
  DeclareFieldMembers(*this, Fields());
}
