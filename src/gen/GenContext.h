#pragma once
// TGenContext: what the loop macros of the template engine have made current. The
// context variables of the template language read it; the engine only sets and clears
// it. Every pointer is non-owning and valid for the run only; none means "not set".

#include <string>

class TEntity;
class TAttribute;
class TDictType;
class TAlterKey;
class TAlterKeyItem;
class TIndex;
class TIndex_Item;
class TRelace;
class TTrigger;
class TTextObject;
class TUserRole;
class TUser;
class TUserPermiss;
class TBase;

// Integrity flags of the current table, set by FORTABLE and FORTABLER. "Par" flags look
// at the relationships in which the table is the parent, "Child" flags at those in which
// it is the child (identifying or non-identifying, taking part in generation).
struct TEntityIntegrityFlags {
  bool ParUpdRest = false, ParUpdCasc = false, ParUpdSetNull = false, ParUpdSetDefault = false;
  bool ParDelRest = false, ParDelCasc = false, ParDelSetNull = false, ParDelSetDefault = false;
  bool ParUpd = false, ParDel = false;          // any of the four
  bool ParUpdTrig = false, ParDelTrig = false;  // some such rule implemented by trigger
  bool ChildInsRest = false, ChildUpdRest = false;
  bool ChildInsTrig = false, ChildUpdTrig = false;
};

struct TGenContext {
  TEntity* Table = nullptr;
  TEntityIntegrityFlags TableFlags;

  TAttribute* Column = nullptr;
  TDictType* DictType = nullptr;  // set by FORDICT, and with a column of such a type

  TAlterKey* AlterKey = nullptr;
  TAlterKeyItem* AlterKeyItem = nullptr;
  TIndex* Index = nullptr;
  TIndex_Item* IndexItem = nullptr;

  TRelace* Relation = nullptr;
  TEntity* ParentTable = nullptr;
  TEntity* ChildTable = nullptr;
  bool IsParent = false;  // FORPARENT is running
  bool IsChild = false;   // FORCHILD is running
  // The current pair of FORRELPK.
  std::string PKParentName;
  std::string PKChildName;
  std::string PKChildDefaultValue;

  TTrigger* Trigger = nullptr;
  // The current trigger's text; in FORTABLETRIGGER with "%tablename%" replaced.
  std::string TriggerText;
  TTrigger* Procedure = nullptr;
  TTrigger* View = nullptr;
  TTextObject* TextObject = nullptr;

  TUserRole* Role = nullptr;
  TUser* User = nullptr;
  // The role or user visited last by FORROLE or FORUSER (kept after the loop).
  TBase* LastRoleOrUser = nullptr;
  // The permission found by the last permission macro (none when it found nothing).
  const TUserPermiss* Permission = nullptr;
  // The result of the last USERROLEUSER.
  bool UserRoleUser = false;
};
