// The members of an alternate key item.

#include "core/AlterKeyItem.h"
#include "core/automation/MemberHelpers.h"

void TAlterKeyItem::DefineMembers() {
  TBase::DefineMembers();
  DeclareProperty("AlterKeyId", KVST_INT, kvm::GetInt(AlterKeyId), kvm::Protected(*this, kvm::SetInt(AlterKeyId)));
  DeclareProperty("AttributeId", KVST_INT, kvm::GetInt(AttributeId), kvm::Protected(*this, kvm::SetInt(AttributeId)));
  DeclareProperty("Descending", KVST_BOOL, kvm::GetBool(Descending), kvm::SetBool(Descending));
}
