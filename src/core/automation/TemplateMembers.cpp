// The members of a template.

#include "core/Template.h"
#include "core/automation/FieldMembers.h"

void TTemplate::DefineMembers() {
  TBase::DefineMembers();
  DeclareFieldMembers(*this, Fields());
}
