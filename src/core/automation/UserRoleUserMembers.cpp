// The members of a role membership.

#include "core/UserRoleUser.h"
#include "core/automation/MemberHelpers.h"

void TUserRoleUser::DefineMembers() {
  TBase::DefineMembers();
  DeclareReadOnlyProperty("RoleId", KVST_INT, kvm::GetInt(RoleId));
  DeclareReadOnlyProperty("UserId", KVST_INT, kvm::GetInt(UserId));
}
