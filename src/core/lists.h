/*
 * Each list class derives from TListOf over one object kind and overrides only what differs: its
 * class name, sometimes an XML list element or a default name pattern, and for entities and
 * processes a NewItem that adds model defaults after TListOf builds the item. TList_poznamky
 * instead derives from TListCleared directly and throws on any item creation. GetForScript wraps a
 * lookup by identifier for the automation layer.
 */
#pragma once
// The owning lists of the model, one class per kind of object.

#include <stdexcept>

#include "core/AlterKey.h"
#include "core/AlterKeyItem.h"
#include "core/Attribute.h"
#include "core/CheckDict.h"
#include "core/DataFlow.h"
#include "core/DataStore.h"
#include "core/DefaultDict.h"
#include "core/DictType.h"
#include "core/Entity.h"
#include "core/Freetext.h"
#include "core/Index.h"
#include "core/IndexItem.h"
#include "core/ListCleared.h"
#include "core/Process.h"
#include "core/RazitkoItem.h"
#include "core/Relace.h"
#include "core/SubmodItem.h"
#include "core/Submodel.h"
#include "core/Template.h"
#include "core/Terminator.h"
#include "core/TextObject.h"
#include "core/ToDoItem.h"
#include "core/Trigger.h"
#include "core/User.h"
#include "core/UserEdit.h"
#include "core/UserPermiss.h"
#include "core/UserRole.h"
#include "core/UserRoleUser.h"

class TList_dict : public TListOf<TDictType> {
 public:
  using TListOf::TListOf;
  // Each list class returns its own class name here.
  const char* ListClassName() const override { return "TList_dict"; }
  const char* XmlListTag() const override { return "DICTTYPES"; }
};

// Entities are named with the model's entity-name pattern; the table name is the same.
class TList_entity : public TListOf<TEntity> {
 public:
  using TListOf::TListOf;
  const char* ListClassName() const override { return "TList_entity"; }
  // Names the entity from the model's pattern, falling back to Entity%d when that pattern fails to
  // format, and copies the name to TableName.
  std::unique_ptr<TBase> NewItem() override;
};

class TList_atrib : public TListOf<TAttribute> {
 public:
  using TListOf::TListOf;
  const char* ListClassName() const override { return "TList_atrib"; }
};

class TList_index : public TListOf<TIndex> {
 public:
  using TListOf::TListOf;
  const char* ListClassName() const override { return "TList_index"; }
};

class TList_indexitems : public TListOf<TIndex_Item> {
 public:
  using TListOf::TListOf;
  const char* ListClassName() const override { return "TList_indexitems"; }
};

class TList_submodels : public TListOf<TSubmodel> {
 public:
  using TListOf::TListOf;
  const char* ListClassName() const override { return "TList_submodels"; }
  // Lists that override DefaultNameFormat supply a pattern with one %d; the others keep the
  // inherited one.
  std::string DefaultNameFormat() const override { return "Submodel%d"; }
  // Lists overriding XmlListTag name their own XML list element; the others inherit TListOf's.
  const char* XmlListTag() const override { return "SUBMODELS"; }
};

// Placements of objects in submodels; scripts derive a placement's width and height from the
// placed entity's box.
class Tlist_submod_items : public TListOf<Tsubmod_item> {
 public:
  using TListOf::TListOf;
  const char* ListClassName() const override { return "Tlist_submod_items"; }
};

class TList_relace : public TListOf<TRelace> {
 public:
  using TListOf::TListOf;
  const char* ListClassName() const override { return "TList_relace"; }
  std::string DefaultNameFormat() const override { return "Relationship%d"; }
  // LISTREL is the XML list element for relationships.
  const char* XmlListTag() const override { return "LISTREL"; }
};

class TList_razitka : public TListOf<TRazitko_item> {
 public:
  using TListOf::TListOf;
  const char* ListClassName() const override { return "TList_razitka"; }
  const char* XmlListTag() const override { return "STAMPS"; }
};

class TList_freetexts : public TListOf<TFreetext> {
 public:
  using TListOf::TListOf;
  const char* ListClassName() const override { return "TList_freetexts"; }
  const char* XmlListTag() const override { return "TEXTES"; }
};

// Triggers, views and procedures share this list, and permissions number their view and procedure
// kinds as its kinds.
class TList_Triggry : public TListOf<TTrigger> {
 public:
  using TListOf::TListOf;
  const char* ListClassName() const override { return "TList_Triggry"; }
  const char* XmlListTag() const override { return "LISTTRIGGERS"; }
};

class TList_TextObjects : public TListOf<TTextObject> {
 public:
  using TListOf::TListOf;
  const char* ListClassName() const override { return "TList_TextObjects"; }
  const char* XmlListTag() const override { return "TEXTOBJECTS"; }
};

// Its name breaks the TList_ pattern, but ListClassName still returns the class's own name.
class TTemplateList : public TListOf<TTemplate> {
 public:
  using TListOf::TListOf;
  const char* ListClassName() const override { return "TTemplateList"; }
  std::string DefaultNameFormat() const override { return "Template%d"; }
};

class TList_CheckDict : public TListOf<TCheckDict> {
 public:
  using TListOf::TListOf;
  const char* ListClassName() const override { return "TList_CheckDict"; }
};

class TList_DefaultDict : public TListOf<TDefaultDict> {
 public:
  using TListOf::TListOf;
  const char* ListClassName() const override { return "TList_DefaultDict"; }
};

// A list the model keeps for compatibility; it holds no objects.
class TList_poznamky : public TListCleared {
 public:
  using TListCleared::TListCleared;
  const char* ListClassName() const override { return "TList_poznamky"; }
  // Every attempt to create an item throws std::logic_error, so this list never gains objects
  // through creation.
  std::unique_ptr<TBase> CreateItem(TModel*) override {
    throw std::logic_error("The notes list holds no objects");
  }
};

class TList_DataStore : public TListOf<TDataStore> {
 public:
  using TListOf::TListOf;
  const char* ListClassName() const override { return "TList_DataStore"; }
  // The default pattern contains a space before %d.
  std::string DefaultNameFormat() const override { return "Data Store%d"; }
};

class TList_Terminator : public TListOf<TTerminator> {
 public:
  using TListOf::TListOf;
  const char* ListClassName() const override { return "TList_Terminator"; }
  std::string DefaultNameFormat() const override { return "Terminator%d"; }
};

// New processes take the model's default process colour.
class TList_Proces : public TListOf<TProcess> {
 public:
  using TListOf::TListOf;
  const char* ListClassName() const override { return "TList_Proces"; }
  std::string DefaultNameFormat() const override { return "Process%d"; }
  // Sets the model's default process colour only when the list has a model; otherwise the item
  // keeps its constructed colour.
  std::unique_ptr<TBase> NewItem() override;
};

class TList_DataFlow : public TListOf<TDataFlow> {
 public:
  using TListOf::TListOf;
  const char* ListClassName() const override { return "TList_DataFlow"; }
  std::string DefaultNameFormat() const override { return "Flow%d"; }
};

class TList_UserEdit : public TListOf<TUserEdit> {
 public:
  using TListOf::TListOf;
  const char* ListClassName() const override { return "TList_UserEdit"; }
  const char* XmlListTag() const override { return "USEREDITS"; }
};

class TList_AlterKeys : public TListOf<TAlterKey> {
 public:
  using TListOf::TListOf;
  const char* ListClassName() const override { return "TList_AlterKeys"; }
  // Like Data Store%d, this pattern contains a space.
  std::string DefaultNameFormat() const override { return "Alter Key%d"; }
};

class TList_AlterKeyItems : public TListOf<TAlterKeyItem> {
 public:
  using TListOf::TListOf;
  const char* ListClassName() const override { return "TList_AlterKeyItems"; }
};

class TList_UserRole : public TListOf<TUserRole> {
 public:
  using TListOf::TListOf;
  const char* ListClassName() const override { return "TList_UserRole"; }
};

class TList_UserPermiss : public TListOf<TUserPermiss> {
 public:
  using TListOf::TListOf;
  // Each permission's Can properties are derived from its ObjectType, not stored.
  const char* ListClassName() const override { return "TList_UserPermiss"; }
};

class TList_Users : public TListOf<TUser> {
 public:
  using TListOf::TListOf;
  const char* ListClassName() const override { return "TList_Users"; }
};

class TList_UserRoleUsers : public TListOf<TUserRoleUser> {
 public:
  using TListOf::TListOf;
  const char* ListClassName() const override { return "TList_UserRoleUsers"; }
};

// To-do items; a relationship finds its own items by parent kind and parent id.
class TList_ToDo : public TListOf<TToDoItem> {
 public:
  using TListOf::TListOf;
  const char* ListClassName() const override { return "TList_ToDo"; }
};

// Raises the automation error "Id %d out of range." when the list has no such object.
TBase* GetForScript(const TListCleared& list, std::int32_t id);
