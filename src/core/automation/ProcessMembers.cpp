// The members of a data-flow process. The name is declared again read-only as the
// process's own; a lookup by name reaches the common Name first.

#include <string>

#include "core/Process.h"
#include "core/ProcessNumbers.h"
#include "core/automation/FieldMembers.h"
#include "core/automation/MemberHelpers.h"

void TProcess::DefineMembers() {
  TBase::DefineMembers();
  DeclareReadOnlyProperty("Name", KVST_STRING, kvm::GetString(Name));
  DeclareFieldMembers(
      *this, Fields(),
      {{"Notes", [this] {
          // The hierarchical number ("3.2"), brought up to date first.
          DeclareReadOnlyProperty("ProcessNo", KVST_STRING, [this](Variant& r) {
            if (Model) ComputeProcessNumbers(*Model);
            r = Variant::String(NumberText.empty() ? std::to_string(ProcessNo) : NumberText);
          });
        }}});
  auto positional = [this](const char* count, const char* items, const kvm::TSelection& selection) {
    DeclareReadOnlyProperty(count, KVST_INT, kvm::CountOf(selection));
    DeclareFunction(items, {KVST_INT}, kvm::ItemOf(selection));
  };
  // The objects of this process's level.
  auto inLevel = [this](const auto& object) { return object.ProcessId == ID; };
  positional("CountProcesses", "Processes", kvm::ModelWhere(*this, &TModel::Processes, inLevel));
  positional("CountDataStores", "DataStores", kvm::ModelWhere(*this, &TModel::DataStores, inLevel));
  positional("CountTerminators", "Terminators",
             kvm::ModelWhere(*this, &TModel::Terminators, inLevel));
  positional("CountDataFlows", "DataFlows", kvm::ModelWhere(*this, &TModel::DataFlows, inLevel));
}
