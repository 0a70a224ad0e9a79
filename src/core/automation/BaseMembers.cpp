// The members every model object publishes, and the user editors that apply to it.

#include "core/Base.h"
#include "core/UserEditorDefaults.h"
#include "core/automation/MemberHelpers.h"
#include "core/model.h"

namespace {

// The user-editor kind of an object, or -1 for kinds that no editor applies to.
int EditorKindOf(const TBase& object) {
  // The first class that matches decides the kind; ueModel is never returned, so the model-level
  // editors are not listed for any object.
  if (dynamic_cast<const TEntity*>(&object)) return ueEntity;
  if (dynamic_cast<const TAttribute*>(&object)) return ueAttribute;
  if (dynamic_cast<const TIndex*>(&object)) return ueIndex;
  if (dynamic_cast<const TRelace*>(&object)) return ueRelationship;
  if (dynamic_cast<const TDictType*>(&object)) return ueUserType;
  if (dynamic_cast<const TAlterKey*>(&object)) return ueAlterKey;
  if (dynamic_cast<const TToDoItem*>(&object)) return ueToDo;
  return -1;
}

std::vector<const TUserEdit*> EditorsOfKind(const TModel* model, int kind) {
  std::vector<const TUserEdit*> out;
  // No model, or a kind of -1, gives an empty list.
  if (!model || kind < 0) return out;
  for (const TUserEdit* e : ModelUserEditors(*model))
    if (e->Level == kind) out.push_back(e);
  return out;
}

}  // namespace

int TBase::CountUserEditors() {
  // The list is rebuilt on every call. Example: a model with two ueEntity editors of its own and
  // one from its definition gives 3 for an entity.
  return static_cast<int>(EditorsOfKind(Model, EditorKindOf(*this)).size());
}

Variant TBase::UserEditors(int index) {
  std::vector<const TUserEdit*> editors = EditorsOfKind(Model, EditorKindOf(*this));
  // An index out of range is rejected before the editor is wrapped as a script object.
  kvm::CheckIndex(index, static_cast<int>(editors.size()));
  return kvm::Object(editors[static_cast<std::size_t>(index)]);
}

void TBase::DefineMembers() {
  TVarsAutomation::DefineMembers();
  // Name is writable through kvm::Protected, while ID is read-only.
  DeclareProperty("Name", KVST_STRING, kvm::GetString(Name),
                  kvm::Protected(*this, kvm::SetString(Name)));
  DeclareReadOnlyProperty("ID", KVST_INT, kvm::GetInt(ID));
  // Scripts reach this object's UserVariables through the shared user-variable members.
  DeclareUserVariableMembers(UserVariables);
  DeclareReadOnlyProperty("CountUserEditors", KVST_INT,
                          [this](Variant& r) { r = Variant::Int(CountUserEditors()); });
  DeclareFunction("UserEditors", {KVST_INT},
                  [this](TKvaoCall& call, Variant& r) { r = UserEditors(call.GetArgInt(1)); });
}
