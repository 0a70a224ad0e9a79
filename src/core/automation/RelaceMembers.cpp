// The members of a relationship.

#include "core/Relace.h"
#include "core/automation/FieldMembers.h"
#include "core/automation/MemberHelpers.h"

namespace {
// The parent-object kind of a relationship's to-do items.
constexpr std::int32_t kToDoOfRelationship = 5;
}  // namespace

// Base members come first, then the described fields, with the to-do members supplied at the
// PARUPDRESTRICT entry.
void TRelace::DefineMembers() {
  TBase::DefineMembers();
  DeclareFieldMembers(
      *this, Fields(),
      {{"PARUPDRESTRICT", [this] {
          kvm::TSelection toDo =
              kvm::ModelWhere(*this, &TModel::ToDoItems, [this](const TToDoItem& t) {
                return t.ParentObjectType == kToDoOfRelationship && t.ParentObjectId == ID;
              });
          DeclareReadOnlyProperty("CountToDoItems", KVST_INT, kvm::CountOf(toDo));
          DeclareFunction("ToDoItems", {KVST_INT}, kvm::ItemOf(toDo));
        }}});
}
