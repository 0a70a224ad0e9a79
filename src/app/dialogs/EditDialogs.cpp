/*
 * Routes an edit request to the matching modal dialog, chosen either by an edit kind with an
 * identifier or by the runtime class of a model object. Each lookup by ID runs first, and a
 * missing object returns false without showing anything. Most dialogs save through their own
 * accept path, so the result is just whether exec() was accepted. Attributes are the exception:
 * they are edited on a copy here and written back, then caches are rebuilt, the entity is
 * synchronized, the model is marked modified and listeners are told to refresh.
 */
#include "app/dialogs/EditDialogs.h"

#include "app/dialogs/AttributeDialog.h"
#include "app/dialogs/DictTypeDialogs.h"
#include "app/dialogs/EntityDialog.h"
#include "app/dialogs/ModelPropertiesDialog.h"
#include "app/dialogs/NoteDialog.h"
#include "app/dialogs/RelationshipDialog.h"
#include "app/dialogs/SubmodelDialog.h"
#include "app/dialogs/TextObjectsDialog.h"
#include "app/dialogs/ToDoDialogs.h"
#include "app/dialogs/UsersDialog.h"
#include "core/AlterKey.h"
#include "core/Attribute.h"
#include "core/DictType.h"
#include "core/Entity.h"
#include "core/Freetext.h"
#include "core/Index.h"
#include "core/ModelEntities.h"
#include "core/Relace.h"
#include "core/Submodel.h"
#include "core/Synchronize.h"
#include "core/TextObject.h"
#include "core/ToDoItem.h"
#include "core/model.h"

namespace {

// True only for Accepted; Cancel, Escape or closing the window all give false.
bool Run(QDialog& dialog) {
  return dialog.exec() == QDialog::Accepted;
}

// The entity dialog writes its own changes when OK passes, so nothing more is done here after it
// closes.
bool EditEntity(QWidget* parent, TModel& model, std::int32_t entityId) {
  TEntity* entity = model.Entities.FindById(entityId);
  if (!entity) return false;
  TEntityDialog dialog(model, *entity, parent);
  return Run(dialog);
}

// The owning entity must also exist, since the attribute dialog is built against it; if either
// lookup fails, the result is false.
bool EditAttribute(QWidget* parent, TModel& model, std::int32_t id) {
  TAttribute* attribute = model.Attributes.FindById(id);
  if (!attribute) return false;
  TEntity* entity = model.Entities.FindById(attribute->EntityId);
  if (!entity) return false;
  // The dialog edits a copy, so a cancelled dialog leaves the stored attribute exactly as it was.
  TAttribute copy(&model);
  copy.Assign(*attribute);
  TAttributeDialog dialog(model, *entity, copy, parent);
  if (!Run(dialog)) return false;
  // The copy is written back and the edit state cleared, since this is now the stored attribute;
  // caches are rebuilt before the entity is synchronized so that synchronization sees current
  // data.
  attribute->Assign(copy);
  attribute->EditState = esUntouched;
  RebuildCaches(model);
  SynchronizeEntity(model, entity->ID, true, true);
  model.SetModified(true);
  model.Notify(&IModelListener::RefreshDesktop);
  return true;
}

}  // namespace

bool EditObject(QWidget* parent, TModel& model, TEditKind kind, std::int32_t id) {
  switch (kind) {
    case TEditKind::Entity:
      return EditEntity(parent, model, id);
    case TEditKind::Attribute:
      return EditAttribute(parent, model, id);
    // Indexes and alternate keys have no dialog of their own and open the owning entity's dialog;
    // a missing index or key gives false.
    case TEditKind::Index: {
      const TIndex* index = model.Indexes.FindById(id);
      return index && EditEntity(parent, model, index->EntityId);
    }
    case TEditKind::AlterKey: {
      const TAlterKey* key = model.AlterKeys.FindById(id);
      return key && EditEntity(parent, model, key->EntityId);
    }
    case TEditKind::Relationship: {
      TRelace* relation = model.Relations.FindById(id);
      if (!relation) return false;
      TRelationshipDialog dialog(model, *relation, parent);
      return Run(dialog);
    }
    case TEditKind::Note: {
      TFreetext* note = model.FreeTexts.FindById(id);
      if (!note) return false;
      TNoteDialog dialog(model, *note, parent);
      return Run(dialog);
    }
    case TEditKind::Submodel: {
      TSubmodel* submodel = model.Submodels.FindById(id);
      if (!submodel) return false;
      TSubmodelDialog dialog(model, *submodel, parent);
      return Run(dialog);
    }
    case TEditKind::DictType:
      return EditDictType(parent, model, id);
    case TEditKind::DictTypes: {
      TDictTypesDialog dialog(model, parent);
      return Run(dialog);
    }
    case TEditKind::ModelProperties: {
      TModelPropertiesDialog dialog(model, parent);
      return Run(dialog);
    }
    case TEditKind::TextObjects: {
      TTextObjectsDialog dialog(model, parent);
      return Run(dialog);
    }
    case TEditKind::ToDoItem: {
      TToDoItem* item = model.ToDoItems.FindById(id);
      if (!item) return false;
      TToDoItemDialog dialog(model, *item, parent);
      return Run(dialog);
    }
    case TEditKind::ToDoList: {
      TToDoListDialog dialog(model, parent);
      return Run(dialog);
    }
    case TEditKind::UsersAndRoles: {
      TUsersDialog dialog(model, parent);
      return Run(dialog);
    }
  }
  // Reached only for a value outside the listed kinds.
  return false;
}

bool EditObject(QWidget* parent, TModel& model, TBase& object) {
  // Each row pairs a class test with the kind to dispatch to. Rows are tried in order and the
  // first match wins, so a class listed earlier takes precedence over any later row the object
  // would also match.
  struct TByClass {
    bool (*Is)(TBase&);
    TEditKind Kind;
  };
  static constexpr TByClass kClasses[] = {
      {[](TBase& o) { return dynamic_cast<TEntity*>(&o) != nullptr; }, TEditKind::Entity},
      {[](TBase& o) { return dynamic_cast<TAttribute*>(&o) != nullptr; }, TEditKind::Attribute},
      {[](TBase& o) { return dynamic_cast<TRelace*>(&o) != nullptr; }, TEditKind::Relationship},
      {[](TBase& o) { return dynamic_cast<TIndex*>(&o) != nullptr; }, TEditKind::Index},
      {[](TBase& o) { return dynamic_cast<TAlterKey*>(&o) != nullptr; }, TEditKind::AlterKey},
      {[](TBase& o) { return dynamic_cast<TFreetext*>(&o) != nullptr; }, TEditKind::Note},
      {[](TBase& o) { return dynamic_cast<TSubmodel*>(&o) != nullptr; }, TEditKind::Submodel},
      {[](TBase& o) { return dynamic_cast<TDictType*>(&o) != nullptr; }, TEditKind::DictType},
      {[](TBase& o) { return dynamic_cast<TToDoItem*>(&o) != nullptr; }, TEditKind::ToDoItem},
      {[](TBase& o) { return dynamic_cast<TTextObject*>(&o) != nullptr; }, TEditKind::TextObjects},
  };
  // A match reuses the object's own ID with the kind-based overload, which looks the object up
  // again; a TTextObject opens the model-wide text objects dialog, where the ID is ignored.
  for (const TByClass& c : kClasses)
    if (c.Is(object)) return EditObject(parent, model, c.Kind, object.ID);
  // An object of any class without a row opens nothing.
  return false;
}
