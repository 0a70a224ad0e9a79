// The members of an index item.

#include "core/IndexItem.h"
#include "core/automation/MemberHelpers.h"

void TIndex_Item::DefineMembers() {
  TBase::DefineMembers();
  DeclareProperty("IndexId", KVST_INT, kvm::GetInt(IndexId), kvm::Protected(*this, kvm::SetInt(IndexId)));
  DeclareProperty("AttributeId", KVST_INT, kvm::GetInt(AttributeId), kvm::Protected(*this, kvm::SetInt(AttributeId)));
  DeclareProperty("Descending", KVST_BOOL, kvm::GetBool(Descending), kvm::SetBool(Descending));
}
