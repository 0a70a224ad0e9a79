#pragma once
// User-editor defaults: every object of an editor's kind (or the model itself) that has
// no variable of the editor's name gets one holding the editor's default.

#include <cstdint>
#include <vector>

class TListVars;
class TModel;
class TUserEdit;

// Adds the editor's variable when the variables lack it: a boolean that is true unless
// the trimmed default is blank or "0" for a boolean editor, the default text for a text
// editor, nothing for other kinds.
void ApplyEditorDefaults(const TUserEdit& editor, TListVars& variables);

// The editors that apply to a model: its own, then the user definition's and the
// database definition's of its bound definition.
std::vector<const TUserEdit*> ModelUserEditors(const TModel& model);

// Applies the defaults of the editors of one kind of object (ueRelationship, ...) to one
// object's variables.
void ApplyEditorDefaultsOfKind(const TModel& model, std::uint8_t kind, TListVars& variables);

// Applies every editor of the model to every object of its kind (or to the model), then
// parses the variables of all user-defined types, attributes, relationships and indexes
// and of the model. Run before a script, a generation or a model transfer.
void ApplyAllEditorDefaults(TModel& model);
