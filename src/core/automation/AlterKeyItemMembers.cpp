// The members of an alternate key item.

#include "core/AlterKeyItem.h"
#include "core/automation/FieldMembers.h"

void TAlterKeyItem::DefineMembers() {
  TBase::DefineMembers();
  DeclareFieldMembers(*this, Fields());
}
