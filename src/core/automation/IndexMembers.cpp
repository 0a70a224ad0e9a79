// The members of an index.

#include "core/Index.h"
#include "core/automation/FieldMembers.h"
#include "core/automation/MemberHelpers.h"

void TIndex::DefineMembers() {
  TBase::DefineMembers();
  DeclareFieldMembers(*this, Fields());
  // Items are matched by IndexId and kept in the model's IndexItems order; the selection is
  // recomputed at each call, so positions follow later changes to the list.
  kvm::TSelection items = kvm::ModelWhere(*this, &TModel::IndexItems,
                                          [this](const TIndex_Item& i) { return i.IndexId == ID; });
  DeclareReadOnlyProperty("CountIndexItems", KVST_INT, kvm::CountOf(items));
  DeclareFunction("IndexItems", {KVST_INT}, kvm::ItemOf(items));
}
