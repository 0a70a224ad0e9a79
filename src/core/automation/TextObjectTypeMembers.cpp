// The members of a text object type of the database definition.

#include "core/TextObjectType.h"
#include "core/automation/FieldMembers.h"

void TTextObjectType::DefineMembers() {
  TBase::DefineMembers();
  DeclareFieldMembers(*this, Fields());
}
