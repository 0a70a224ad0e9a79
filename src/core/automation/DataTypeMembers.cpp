// The members of a data type of the database definition.

#include "core/DataType.h"
#include "core/automation/FieldMembers.h"

void TDataType::DefineMembers() {
  TBase::DefineMembers();
  DeclareFieldMembers(*this, Fields());
}
