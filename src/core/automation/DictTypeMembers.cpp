// The members of a user-defined type.

#include "core/DataTypeRules.h"
#include "core/DictType.h"
#include "core/automation/FieldMembers.h"
#include "core/automation/MemberHelpers.h"

namespace {
// The parent-object kind of a user-defined type's to-do items.
constexpr std::int32_t kToDoOfDictType = 4;
}  // namespace

void TDictType::DefineMembers() {
  TBase::DefineMembers();
  DeclareFieldMembers(*this, Fields());
  DeclareReadOnlyProperty("SQLDataType", KVST_STRING, [this](Variant& r) {
    // Without a model, or when DataTypeOf finds no data type, SQLDataType reads as an empty
    // string; otherwise TypeText combines the type with this item's Length and Decimal.
    const TDataType* type = Model ? DataTypeOf(*Model, *this) : nullptr;
    r = Variant::String(type ? TypeText(*type, Length, Decimal) : std::string());
  });
  // The selection is recomputed on each call, so the count and item members stay in step with the
  // model's to-do list.
  kvm::TSelection toDo = kvm::ModelWhere(*this, &TModel::ToDoItems, [this](const TToDoItem& t) {
    return t.ParentObjectType == kToDoOfDictType && t.ParentObjectId == ID;
  });
  DeclareReadOnlyProperty("CountToDoItems", KVST_INT, kvm::CountOf(toDo));
  DeclareFunction("ToDoItems", {KVST_INT}, kvm::ItemOf(toDo));
}
