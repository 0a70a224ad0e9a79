// The members of a template.

#include "core/Template.h"
#include "core/automation/MemberHelpers.h"

void TTemplate::DefineMembers() {
  TBase::DefineMembers();
  DeclareProperty("Source", KVST_STRING, kvm::GetLines(Value), kvm::SetLines(Value));
  DeclareProperty("Enabled", KVST_BOOL, kvm::GetBool(Enabled), kvm::SetBool(Enabled));
  DeclareReadOnlyProperty("Level", KVST_INT, kvm::GetByte(Level));
  DeclareReadOnlyProperty("Category", KVST_INT, kvm::GetByte(Category));
  DeclareReadOnlyProperty("ScriptLanguage", KVST_INT, kvm::GetInt(Language));
  DeclareReadOnlyProperty("EntityId", KVST_INT, kvm::GetInt(IdParent));
  DeclareReadOnlyProperty("MainScript", KVST_BOOL, kvm::GetBool(MainScript));
  DeclareReadOnlyProperty("Description", KVST_STRING, kvm::GetString(Description));
  DeclareReadOnlyProperty("Author", KVST_STRING, kvm::GetString(Author));
  DeclareReadOnlyProperty("Company", KVST_STRING, kvm::GetString(Company));
  DeclareReadOnlyProperty("Version", KVST_STRING, kvm::GetString(Version));
  DeclareReadOnlyProperty("Created", KVST_DATE, kvm::GetDate(Created));
  DeclareReadOnlyProperty("Modified", KVST_DATE, kvm::GetDate(Modified));
}
