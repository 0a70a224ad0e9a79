// The members of a user-defined type.

#include "core/DataTypeRules.h"
#include "core/DictType.h"
#include "core/automation/MemberHelpers.h"

namespace {
// The parent-object kind of a user-defined type's to-do items.
constexpr std::int32_t kToDoOfDictType = 4;
}  // namespace

void TDictType::DefineMembers() {
  TBase::DefineMembers();
  auto text = [this](const char* name, std::string& field) {
    DeclareProperty(name, KVST_STRING, kvm::GetString(field), kvm::SetString(field));
  };
  text("DictName", DictName);
  text("Default", Default);
  text("Check", Check);
  text("Def", Def);
  text("Def2", Def2);
  text("UserDataType", UserDataType);
  text("Description", Description);
  text("Notes", Notes);
  DeclareProperty("DataTypeId", KVST_INT, kvm::GetInt(DataTypeId), kvm::Protected(*this, kvm::SetInt(DataTypeId)));
  DeclareProperty("Length", KVST_INT, kvm::GetInt(Length), kvm::SetInt(Length));
  DeclareProperty("Decimal", KVST_INT, kvm::GetInt(Decimal), kvm::SetInt(Decimal));
  DeclareReadOnlyProperty("SQLDataType", KVST_STRING, [this](Variant& r) {
    const TDataType* type = Model ? DataTypeOf(*Model, *this) : nullptr;
    r = Variant::String(type ? TypeText(*type, Length, Decimal) : std::string());
  });
  kvm::TSelection toDo = kvm::ModelWhere(*this, &TModel::ToDoItems, [this](const TToDoItem& t) {
    return t.ParentObjectType == kToDoOfDictType && t.ParentObjectId == ID;
  });
  DeclareReadOnlyProperty("CountToDoItems", KVST_INT, kvm::CountOf(toDo));
  DeclareFunction("ToDoItems", {KVST_INT}, kvm::ItemOf(toDo));
}
