// The members of a to-do item.

#include "core/ToDoItem.h"
#include "core/automation/MemberHelpers.h"

void TToDoItem::DefineMembers() {
  TBase::DefineMembers();
  DeclareProperty("Text", KVST_STRING, kvm::GetLines(Text), kvm::SetLines(Text));
  DeclareProperty("Owner", KVST_STRING, kvm::GetString(Owner), kvm::SetString(Owner));
  DeclareProperty("Category", KVST_STRING, kvm::GetString(Category), kvm::SetString(Category));
  DeclareProperty("Date", KVST_DATE, kvm::GetDate(Date), kvm::SetDate(Date));
  DeclareProperty("Priority", KVST_INT, kvm::GetInt(Priority), kvm::SetInt(Priority));
  DeclareReadOnlyProperty("ParentObjectID", KVST_INT, kvm::GetInt(ParentObjectId));
  DeclareReadOnlyProperty("ParentObjectType", KVST_INT, kvm::GetShort(ParentObjectType));
  DeclareProperty("Done", KVST_BOOL, kvm::GetBool(Done), kvm::SetBool(Done));
}
