// The members of an alternate key.

#include "core/AlterKey.h"
#include "core/automation/FieldMembers.h"
#include "core/automation/MemberHelpers.h"

void TAlterKey::DefineMembers() {
  TBase::DefineMembers();
  // Passes extra members keyed by the field name Description, which declare the key's item count
  // and its item access.
  DeclareFieldMembers(
      *this, Fields(),
      {{"Description", [this] {
          // Selects the model's alternate key items whose AlterKeyId equals this key's ID.
          kvm::TSelection items =
              kvm::ModelWhere(*this, &TModel::AlterKeyItems,
                              [this](const TAlterKeyItem& i) { return i.AlterKeyId == ID; });
          DeclareReadOnlyProperty("CountAlterKeyItems", KVST_INT, kvm::CountOf(items));
          DeclareFunction("AlterKeyItems", {KVST_INT}, kvm::ItemOf(items));
        }}});
}
