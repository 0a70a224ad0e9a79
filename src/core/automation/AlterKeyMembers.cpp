// The members of an alternate key.

#include "core/AlterKey.h"
#include "core/automation/MemberHelpers.h"

void TAlterKey::DefineMembers() {
  TBase::DefineMembers();
  DeclareProperty("AlterKeyName", KVST_STRING, kvm::GetString(AlterKeyName), kvm::SetString(AlterKeyName));
  DeclareProperty("EntityId", KVST_INT, kvm::GetInt(EntityId), kvm::Protected(*this, kvm::SetInt(EntityId)));
  kvm::TSelection items =
      kvm::ModelWhere(*this, &TModel::AlterKeyItems, [this](const TAlterKeyItem& i) { return i.AlterKeyId == ID; });
  DeclareReadOnlyProperty("CountAlterKeyItems", KVST_INT, kvm::CountOf(items));
  DeclareFunction("AlterKeyItems", {KVST_INT}, kvm::ItemOf(items));
  DeclareProperty("Description", KVST_STRING, kvm::GetString(Description), kvm::SetString(Description));
  DeclareProperty("Notes", KVST_STRING, kvm::GetString(Notes), kvm::SetString(Notes));
}
