// The members of a text object.

#include "core/TextObject.h"
#include "core/automation/MemberHelpers.h"

void TTextObject::DefineMembers() {
  TBase::DefineMembers();
  DeclareProperty("Type", KVST_INT, kvm::GetInt(Type), kvm::SetInt(Type));
  DeclareProperty("Enabled", KVST_BOOL, kvm::GetBool(Enabled), kvm::SetBool(Enabled));
  DeclareProperty("Source", KVST_STRING, kvm::GetLines(Source), kvm::SetLines(Source));
}
