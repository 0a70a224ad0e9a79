// The members of a text object.

#include "core/TextObject.h"
#include "core/automation/FieldMembers.h"

void TTextObject::DefineMembers() {
  TBase::DefineMembers();
  DeclareFieldMembers(*this, Fields());
}
