// The members of a trigger, view or procedure.

#include "core/Trigger.h"
#include "core/automation/FieldMembers.h"

void TTrigger::DefineMembers() {
  TBase::DefineMembers();
  DeclareFieldMembers(*this, Fields());
}
