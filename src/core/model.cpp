/*
 * Manages a model's life cycle. Construction gives it fresh GUIDs and creation and modification
 * times, and adds it to an optional list of open models. The destructor tells listeners, releases
 * the file lock and leaves that list. ApplyDefaults copies configuration values, Assign appends
 * copies of another model's objects and copies its properties, and RecomputeLastIds refreshes each
 * list's last ID. SetModified raises listener events, and Lock and Unlock hold an advisory flock
 * on FileName.
 */
#include "core/model.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>

#include "core/Dates.h"
#include "core/fields/FieldDescription.h"

TModel::TModel(std::vector<TModel*>* openModels)
    : ModelGuid(NewGuid()), SecondGuid(NewGuid()), m_OpenModels(openModels) {
  RootProcess.Name = "Main process";
  Stamp.Created = Stamp.Modified = Now();
  // Registration comes after the members are set up, so a model in the open list is already
  // complete.
  if (m_OpenModels) m_OpenModels->push_back(this);
}

TModel::TModel(const TModelDefaults& defaults, std::vector<TModel*>* openModels)
    : TModel(openModels) {
  ApplyDefaults(defaults);
}

void TModel::ApplyDefaults(const TModelDefaults& d) {
  Display = d.Display;
  RuleTableName = d.RuleTableName;
  RuleColName = d.RuleColName;
  RuleDictName = d.RuleDictName;
  RulePKConstraintName = d.RulePKConstraintName;
  EntityNamePattern = d.EntityNamePattern;
  DefaultIndependentEntityColor = d.IndependentEntityColor;
  DefaultDependentEntityColor = d.DependentEntityColor;
  DefaultIdentifyingRelationColor = d.IdentifyingRelationColor;
  DefaultNonIdentifyingRelationColor = d.NonIdentifyingRelationColor;
  DefaultProcessColor = d.ProcessColor;
  DefaultParentUpdateRule = d.ParentUpdateRule;
  DefaultParentDeleteRule = d.ParentDeleteRule;
  DefaultChildInsertRule = d.ChildInsertRule;
  DefaultChildUpdateRule = d.ChildUpdateRule;
  Synchronization = d.Synchronization;
  ScriptFileName = d.ScriptFileName;
  LockFiles = d.LockFiles;
  BackupFiles = d.Backup;
  MemoryStreamSize = d.MemoryStreamSize;
}

TModel::~TModel() {
  // Listeners hear Destroying before the lock is released and the model leaves the open list, so
  // they still see it whole.
  Notify(&IModelListener::Destroying);
  Unlock();
  if (m_OpenModels) {
    auto& open = *m_OpenModels;
    // Erase-remove takes out every occurrence of this model, not just the first.
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
  }
}

std::string TModel::EntityNameFormat() const {
  // Only a pattern with no '%' at all gets the suffix: "Table" becomes "Table%d", while "E%d" is
  // kept.
  if (EntityNamePattern.find('%') == std::string::npos) return EntityNamePattern + "%d";
  return EntityNamePattern;
}

std::vector<TListCleared*> TModel::AllLists() {
  return {&DictTypes,       &Entities,  &Attributes,    &Indexes,   &IndexItems,    &Submodels,
          &SubmodItems,     &Relations, &Stamps,        &FreeTexts, &Triggers,      &TextObjects,
          &Templates,       &CheckDict, &DefaultDict,   &Poznamky,  &DataStores,    &Terminators,
          &Processes,       &DataFlows, &UserEdits,     &AlterKeys, &AlterKeyItems, &UserRoles,
          &UserPermissions, &Users,     &UserRoleUsers, &ToDoItems};
}

void TModel::Assign(const TModel& other) {
  auto mine = AllLists();
  // AllLists is non-const, hence the cast. Both vectors come from the same list, so index i pairs
  // lists of the same kind.
  auto theirs = const_cast<TModel&>(other).AllLists();
  for (std::size_t i = 0; i < mine.size(); ++i) {
    TListCleared* list = mine[i];
    if (list == &Templates || list == &CheckDict || list == &DefaultDict || list == &Poznamky)
      continue;
    list->AppendCopiesOf(*theirs[i]);
  }
  Stamp.Assign(other.Stamp);
  Fields().Copy(*this, other);
  // The properties the description does not hold.
  VerifyMessages = other.VerifyMessages;
  Definition = other.Definition;
  EntityNamePattern = other.EntityNamePattern;
  DefaultProcessColor = other.DefaultProcessColor;
  DefaultParentUpdateRule = other.DefaultParentUpdateRule;
  DefaultParentDeleteRule = other.DefaultParentDeleteRule;
  DefaultChildInsertRule = other.DefaultChildInsertRule;
  DefaultChildUpdateRule = other.DefaultChildUpdateRule;
  FileName = other.FileName;
  FileVersion = other.FileVersion;
  Modified = other.Modified;
  LockFiles = other.LockFiles;
  BackupFiles = other.BackupFiles;
  MemoryStreamSize = other.MemoryStreamSize;
}

void TModel::RecomputeLastIds() {
  // The order in which lists are brought up to date.
  TListCleared* order[] = {
      &Entities,        &Attributes, &Indexes,       &IndexItems,  &Relations,     &FreeTexts,
      &Stamps,          &DictTypes,  &Submodels,     &SubmodItems, &Triggers,      &TextObjects,
      &Poznamky,        &Templates,  &DefaultDict,   &CheckDict,   &DataStores,    &Terminators,
      &Processes,       &DataFlows,  &UserEdits,     &AlterKeys,   &AlterKeyItems, &UserRoles,
      &UserPermissions, &Users,      &UserRoleUsers, &ToDoItems};
  for (TListCleared* list : order) list->RecomputeLastId();
}

void TModel::SetModified(bool value) {
  const bool was = Modified;
  Modified = value;
  if (!value) return;
  // Modified fires only on the change from false to true, Changed on every true.
  // SetModified(false) notifies nobody.
  if (!was) Notify(&IModelListener::Modified);
  Notify(&IModelListener::Changed);
}

bool TModel::Lock() {
  if (IsLocked()) return true;
  if (!LockFiles || FileName.empty()) return false;
  // Read-only access is enough for flock. O_CLOEXEC keeps child processes from inheriting the
  // descriptor that holds the lock.
  int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // LOCK_NB fails at once when another holder has the lock, instead of waiting. The descriptor is
  // closed so it does not leak.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  m_LockFd = fd;
  return true;
}

void TModel::Unlock() {
  if (!IsLocked()) return;
  ::flock(m_LockFd, LOCK_UN);
  ::close(m_LockFd);
  // Resetting to -1 makes IsLocked false, so a later Unlock, such as the destructor's, does
  // nothing.
  m_LockFd = -1;
}
