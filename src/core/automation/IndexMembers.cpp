// The members of an index.

#include "core/Index.h"
#include "core/automation/MemberHelpers.h"

void TIndex::DefineMembers() {
  TBase::DefineMembers();
  DeclareProperty("EntityId", KVST_INT, kvm::GetInt(EntityId), kvm::Protected(*this, kvm::SetInt(EntityId)));
  DeclareProperty("Unique", KVST_BOOL, kvm::GetBool(Unique), kvm::SetBool(Unique));
  DeclareProperty("Descending", KVST_BOOL, kvm::GetBool(Descending), kvm::SetBool(Descending));
  // An expression index is one that is not on the items' columns.
  DeclareProperty("ExprType", KVST_BOOL, [this](Variant& r) { r = Variant::Bool(!Standard); },
                  [this](TKvaoCall& call) { Standard = !call.GetArgBool(1); });
  DeclareProperty("CaseSensitive", KVST_BOOL, kvm::GetBool(CaseSensitive), kvm::SetBool(CaseSensitive));
  DeclareProperty("Clustered", KVST_BOOL, kvm::GetBool(Clustered), kvm::SetBool(Clustered));
  DeclareProperty("Expression", KVST_STRING, kvm::GetString(Expression), kvm::SetString(Expression));
  DeclareProperty("Filter", KVST_STRING, kvm::GetString(Filter), kvm::SetString(Filter));
  DeclareProperty("Storage", KVST_STRING, kvm::GetLines(Storage), kvm::SetLines(Storage));
  DeclareProperty("Description", KVST_STRING, kvm::GetString(Description), kvm::SetString(Description));
  DeclareProperty("Notes", KVST_STRING, kvm::GetString(Notes), kvm::SetString(Notes));
  kvm::TSelection items =
      kvm::ModelWhere(*this, &TModel::IndexItems, [this](const TIndex_Item& i) { return i.IndexId == ID; });
  DeclareReadOnlyProperty("CountIndexItems", KVST_INT, kvm::CountOf(items));
  DeclareFunction("IndexItems", {KVST_INT}, kvm::ItemOf(items));
}
