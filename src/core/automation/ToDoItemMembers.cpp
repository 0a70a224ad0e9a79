// The members of a to-do item.

#include "core/ToDoItem.h"
#include "core/automation/FieldMembers.h"

void TToDoItem::DefineMembers() {
  TBase::DefineMembers();
  DeclareFieldMembers(*this, Fields());
}
