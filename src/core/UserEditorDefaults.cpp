/*
 * Fills in user-editor defaults. ModelUserEditors gathers the model's own editors, then those of
 * its bound definition. ApplyEditorDefaults writes one editor's default into one variable list,
 * and its two callers pick the lists by the editor's Level. A variable that is already present is
 * never overwritten, so running these again leaves values already set unchanged.
 */
#include "core/UserEditorDefaults.h"

#include "core/ModelDefinition.h"
#include "core/UserEdit.h"
#include "core/model.h"

void ApplyEditorDefaults(const TUserEdit& editor, TListVars& variables) {
  // An existing variable of the editor's name, as found by IndexOf, is left untouched.
  if (variables.Exists(editor.Name)) return;
  if (editor.Type == ueBoolean) {
    std::string value = Trim(editor.Default);
    // Example: a default of " 0 " trims to "0" and stores false, while "1" or "yes" stores true.
    variables.SetBoolean(editor.Name, !(value.empty() || value == "0"));
  } else if (editor.Type == ueText || editor.Type == ueText2) {
    variables.SetString(editor.Name, editor.Default);
  }
}

std::vector<const TUserEdit*> ModelUserEditors(const TModel& model) {
  std::vector<const TUserEdit*> editors;
  for (const TUserEdit* e : model.UserEdits) editors.push_back(e);
  if (model.Definition)
    for (const TUserEdit* e : model.Definition->UserEditors()) editors.push_back(e);
  return editors;
}

void ApplyEditorDefaultsOfKind(const TModel& model, std::uint8_t kind, TListVars& variables) {
  for (const TUserEdit* editor : ModelUserEditors(model))
    if (editor->Level == kind) ApplyEditorDefaults(*editor, variables);
}

namespace {

template <class TList>
void ApplyToList(const TUserEdit& editor, TList& list) {
  for (auto* item : list) ApplyEditorDefaults(editor, item->UserVariables);
}

}  // namespace

void ApplyAllEditorDefaults(TModel& model) {
  for (const TUserEdit* editor : ModelUserEditors(model)) {
    // Levels other than the seven listed, ueModel among them, go to the model's own variables.
    switch (editor->Level) {
      case ueEntity:
        ApplyToList(*editor, model.Entities);
        break;
      case ueAttribute:
        ApplyToList(*editor, model.Attributes);
        break;
      case ueIndex:
        ApplyToList(*editor, model.Indexes);
        break;
      case ueRelationship:
        ApplyToList(*editor, model.Relations);
        break;
      case ueUserType:
        ApplyToList(*editor, model.DictTypes);
        break;
      case ueAlterKey:
        ApplyToList(*editor, model.AlterKeys);
        break;
      case ueToDo:
        ApplyToList(*editor, model.ToDoItems);
        break;
      default:
        ApplyEditorDefaults(*editor, model.UserVariables);
        break;
    }
  }
  // Parses the variables of these four object lists and of the model only after all defaults are
  // in.
  model.DictTypes.ParseUserVariables();
  model.Attributes.ParseUserVariables();
  model.Relations.ParseUserVariables();
  model.Indexes.ParseUserVariables();
  model.UserVariables.ParseLines();
}
