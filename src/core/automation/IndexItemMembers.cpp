// The members of an index item.

#include "core/IndexItem.h"
#include "core/automation/FieldMembers.h"

void TIndex_Item::DefineMembers() {
  TBase::DefineMembers();
  DeclareFieldMembers(*this, Fields());
}
