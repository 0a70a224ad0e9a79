// The members of a database role.

#include "core/UserRole.h"
#include "core/automation/MemberHelpers.h"

void TUserRole::DefineMembers() {
  TBase::DefineMembers();
  DeclareProperty("UserRoleName", KVST_STRING, kvm::GetString(UserRoleName), kvm::SetString(UserRoleName));
  DeclareProperty("Description", KVST_STRING, kvm::GetString(Description), kvm::SetString(Description));
  DeclareProperty("Notes", KVST_STRING, kvm::GetString(Notes), kvm::SetString(Notes));
  DeclareProperty("Generate", KVST_BOOL, kvm::GetBool(Generate), kvm::SetBool(Generate));
}
