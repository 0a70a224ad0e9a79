// The members of a text object type of the database definition.

#include "core/TextObjectType.h"
#include "core/automation/MemberHelpers.h"

void TTextObjectType::DefineMembers() {
  TBase::DefineMembers();
  DeclareReadOnlyProperty("Type", KVST_INT, kvm::GetInt(TextObjectType));
}
