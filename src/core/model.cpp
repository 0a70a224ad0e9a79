#include "core/model.h"

#include <algorithm>

TModel::TModel(std::vector<TModel*>* openModels)
    : ModelGuid(NewGuid()), SecondGuid(NewGuid()), m_OpenModels(openModels) {
  RootProcess.Name = "Main process";
  Stamp.Created = Stamp.Modified = Now();
  if (m_OpenModels) m_OpenModels->push_back(this);
}

TModel::~TModel() {
  if (OnDestroy) OnDestroy(*this);
  if (m_OpenModels) {
    auto& open = *m_OpenModels;
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
  }
}

std::string TModel::EntityNameFormat() const {
  if (EntityNamePattern.find('%') == std::string::npos) return EntityNamePattern + "%d";
  return EntityNamePattern;
}

std::vector<TListCleared*> TModel::AllLists() {
  return {&DictTypes,     &Entities,      &Attributes,      &Indexes,     &IndexItems,
          &Submodels,     &SubmodItems,   &Relations,       &Stamps,      &FreeTexts,
          &Triggers,      &TextObjects,   &Templates,       &CheckDict,   &DefaultDict,
          &Poznamky,      &DataStores,    &Terminators,     &Processes,   &DataFlows,
          &UserEdits,     &AlterKeys,     &AlterKeyItems,   &UserRoles,   &UserPermissions,
          &Users,         &UserRoleUsers, &ToDoItems};
}

void TModel::Assign(const TModel& other) {
  auto mine = AllLists();
  auto theirs = const_cast<TModel&>(other).AllLists();
  for (std::size_t i = 0; i < mine.size(); ++i) {
    TListCleared* list = mine[i];
    if (list == &Templates || list == &CheckDict || list == &DefaultDict || list == &Poznamky) continue;
    list->AppendCopiesOf(*theirs[i]);
  }
  Stamp.Assign(other.Stamp);
  ScriptBefore = other.ScriptBefore;
  ScriptAfter = other.ScriptAfter;
  ModelFont = other.ModelFont;
  SecondFont = other.SecondFont;
  VerifyMessages = other.VerifyMessages;
  UserVariables.Assign(other.UserVariables);
  DatabaseId = other.DatabaseId;
  RuleRelName = other.RuleRelName;
  Definition = other.Definition;
  IdSubmod = other.IdSubmod;
  DefaultIndependentEntityColor = other.DefaultIndependentEntityColor;
  DefaultDependentEntityColor = other.DefaultDependentEntityColor;
  DefaultIdentifyingRelationColor = other.DefaultIdentifyingRelationColor;
  DefaultNonIdentifyingRelationColor = other.DefaultNonIdentifyingRelationColor;
  RuleDictName = other.RuleDictName;
  DefaultPhRelName = other.DefaultPhRelName;
  DefaultParentUpdateRule = other.DefaultParentUpdateRule;
  DefaultParentDeleteRule = other.DefaultParentDeleteRule;
  DefaultChildInsertRule = other.DefaultChildInsertRule;
  DefaultChildUpdateRule = other.DefaultChildUpdateRule;
  Synchronization = other.Synchronization;
  SynchParciality = other.SynchParciality;
}

void TModel::RecomputeLastIds() {
  // The order in which lists are brought up to date.
  TListCleared* order[] = {&Entities,    &Attributes,   &Indexes,       &IndexItems, &Relations,
                           &FreeTexts,   &Stamps,       &DictTypes,     &Submodels,  &SubmodItems,
                           &Triggers,    &TextObjects,  &Poznamky,      &Templates,  &DefaultDict,
                           &CheckDict,   &DataStores,   &Terminators,   &Processes,  &DataFlows,
                           &UserEdits,   &AlterKeys,    &AlterKeyItems, &UserRoles,  &UserPermissions,
                           &Users,       &UserRoleUsers, &ToDoItems};
  for (TListCleared* list : order) list->RecomputeLastId();
}

void TModel::DefineMembers() {
  TVarsAutomation::DefineMembers();
  DeclareProperty(
      "ReadOnly", KVST_BOOL, [this](Variant& r) { r = Variant::Bool(ScriptReadOnly); },
      [this] { ScriptReadOnly = GetArgBool(1); });
  DeclareReadOnlyProperty("DatabaseId", KVST_INT, [this](Variant& r) { r = Variant::Int(DatabaseId); });
  DeclareUserVariableMembers(UserVariables);
}
