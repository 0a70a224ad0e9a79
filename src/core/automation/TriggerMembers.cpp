// The members of a trigger, view or procedure.

#include "core/Trigger.h"
#include "core/automation/MemberHelpers.h"

void TTrigger::DefineMembers() {
  TBase::DefineMembers();
  DeclareProperty("EntityId", KVST_INT, kvm::GetInt(EntityId), kvm::Protected(*this, kvm::SetInt(EntityId)));
  DeclareProperty("Source", KVST_STRING, kvm::GetLines(Source), kvm::SetLines(Source));
  DeclareProperty("Enabled", KVST_BOOL, kvm::GetBool(Enabled), kvm::SetBool(Enabled));
  DeclareProperty("Type", KVST_INT, kvm::GetByte(Type), kvm::SetNarrow(Type));
}
