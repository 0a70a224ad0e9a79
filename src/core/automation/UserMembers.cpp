// The members of a database user.

#include "core/User.h"
#include "core/automation/MemberHelpers.h"

void TUser::DefineMembers() {
  TBase::DefineMembers();
  DeclareProperty("UserName", KVST_STRING, kvm::GetString(UserName), kvm::SetString(UserName));
  DeclareProperty("Description", KVST_STRING, kvm::GetString(Description), kvm::SetString(Description));
  DeclareProperty("Notes", KVST_STRING, kvm::GetString(Notes), kvm::SetString(Notes));
  DeclareProperty("Generate", KVST_BOOL, kvm::GetBool(Generate), kvm::SetBool(Generate));
}
