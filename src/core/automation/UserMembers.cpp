// The members of a database user.

#include "core/User.h"
#include "core/automation/FieldMembers.h"

void TUser::DefineMembers() {
  TBase::DefineMembers();
  DeclareFieldMembers(*this, Fields());
}
