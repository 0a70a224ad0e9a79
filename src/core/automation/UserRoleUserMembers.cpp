// The members of a role membership.

#include "core/UserRoleUser.h"
#include "core/automation/FieldMembers.h"

void TUserRoleUser::DefineMembers() {
  TBase::DefineMembers();
  DeclareFieldMembers(*this, Fields());
}
