#pragma once
// Opening an object's edit dialog by kind and identifier: the designer (double click), the
// model explorer and the frame's Model menu call it. The dialog is modal; the model tells
// its listeners of the change, so windows showing it repaint.
//
//   if (EditObject(parent, model, TEditKind::Entity, entity->ID)) ...;

#include <cstdint>

class QWidget;
class TBase;
class TModel;

enum class TEditKind {
  Entity,
  Attribute,
  Relationship,
  Index,
  AlterKey,
  Note,
  Submodel,
  DictType,
  DictTypes,
  ModelProperties,
  TextObjects,
  ToDoItem,
  ToDoList,
  UsersAndRoles,
};

// Opens the dialog of the object (the ID is ignored for the model-wide kinds; an attribute,
// index or alternate key opens its entity's dialog). True when something was saved; false
// when cancelled or when no such object exists.
bool EditObject(QWidget* parent, TModel& model, TEditKind kind, std::int32_t id);

// The dialog of an object of the model by its class (the explorer's rows); false for a
// kind that has no dialog.
bool EditObject(QWidget* parent, TModel& model, TBase& object);
