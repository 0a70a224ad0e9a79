/*
 * Brings a freshly read model into a consistent state. RepairAfterRead first strips control
 * characters from names and warns the user about them. It then recomputes the last identifiers,
 * links placements to their objects and checks each submodel. Next it applies upgrades chosen by
 * the numeric file version from FileVersionNumber, and finally drops the stored line points of
 * relationships whose parent and child are the same entity.
 */
#include "core/ModelRepairs.h"

#include <string>

#include "core/DataTypeRules.h"
#include "core/Submodels.h"
#include "core/model.h"
#include "platform/UserInteraction.h"

// Turns "a.b.c" into a*1000000 + b*1000 + c, so "2.9" gives 2009000 and "2.15" gives 2015000.
// Empty text, more than three parts, an empty part (as in "2..1"), a non-digit or a part longer
// than nine digits gives 0.
int FileVersionNumber(std::string_view text) {
  const std::string version = Trim(text);
  if (version.empty()) return 0;
  TStrings parts(1);
  for (char c : version) {
    if (c == '.')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  if (parts.size() > 3) return 0;
  const long long scale[] = {1000000, 1000, 1};
  long long total = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Each part is a plain decimal number of at most nine digits (blanks around it allowed).
    const std::string part = Trim(parts[i]);
    if (part.empty() || part.size() > 9) return 0;
    long long value = 0;
    for (char c : part) {
      if (c < '0' || c > '9') return 0;
      value = value * 10 + (c - '0');
    }
    total += value * scale[i];
  }
  // Nine-digit parts cannot overflow long long, but the sum can exceed int. For example, "3000"
  // gives 3000000000, which is returned as 0.
  return total > 2147483647 ? 0 : static_cast<int>(total);
}

void ResolvePlacements(TModel& model) {
  for (Tsubmod_item* s : model.SubmodItems) {
    switch (s->ObjectType) {
      case otEntity:
        s->Object = model.Entities.FindById(s->ObjectId);
        break;
      case otStamp:
        s->Object = model.Stamps.FindById(s->ObjectId);
        break;
      case otFreeText:
        s->Object = model.FreeTexts.FindById(s->ObjectId);
        break;
      case otRelationship:
        s->Object = model.Relations.FindById(s->ObjectId);
        break;
      // Placements of any other object type are left without an object.
      default:
        s->Object = nullptr;
        break;
    }
  }
}

namespace {

// Cuts at the first NUL and drops the other control characters but the tab; true when it
// changed.
bool RepairName(std::string& name) {
  // Everything from the first NUL onwards is dropped, not just the NUL itself.
  const std::size_t nul = name.find('\0');
  bool changed = nul != std::string::npos;
  if (changed) name.resize(nul);
  // A tab is a blank that names may keep (and the XML form keeps with care); line breaks
  // would end a comment line of the script early.
  const auto control = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && c != '\t') || u == 0x7F;
  };
  const std::size_t before = name.size();
  std::erase_if(name, control);
  return changed || name.size() != before;
}

template <class TList, class... TFields>
void RepairNamesOf(TList& list, const char* kind, std::vector<std::string>& repaired,
                   TFields... fields) {
  for (auto* object : list) {
    bool changed = RepairName(object->Name);
    ((changed = RepairName(object->*fields) || changed), ...);
    // The report uses the object's name as it reads after the repair.
    if (changed) repaired.push_back(std::string(kind) + " \"" + object->Name + "\"");
  }
}

}  // namespace

std::vector<std::string> RepairControlCharactersInNames(TModel& model) {
  std::vector<std::string> repaired;
  RepairNamesOf(model.Entities, "entity", repaired, &TEntity::TableName, &TEntity::PKConstraint);
  RepairNamesOf(model.Attributes, "attribute", repaired, &TAttribute::ColName,
                &TAttribute::RoleName, &TAttribute::CheckConstraint, &TAttribute::DefaultConstraint,
                &TAttribute::UniqueConstraint);
  RepairNamesOf(model.Relations, "relationship", repaired, &TRelace::FKConstraint);
  RepairNamesOf(model.Indexes, "index", repaired);
  RepairNamesOf(model.AlterKeys, "alternate key", repaired, &TAlterKey::AlterKeyName);
  RepairNamesOf(model.DictTypes, "user-defined type", repaired, &TDictType::DictName);
  RepairNamesOf(model.Triggers, "trigger, view or procedure", repaired);
  RepairNamesOf(model.TextObjects, "text object", repaired);
  RepairNamesOf(model.UserRoles, "role", repaired, &TUserRole::UserRoleName);
  RepairNamesOf(model.Users, "user", repaired, &TUser::UserName);
  return repaired;
}

void RepairAfterRead(TModel& model) {
  const std::vector<std::string> repaired = RepairControlCharactersInNames(model);
  if (!repaired.empty()) {
    std::string text = "Control characters were removed from the names of:";
    for (const std::string& line : repaired) text += "\r" + line;
    UserInteraction().ShowMessage(TMessageKind::Warning, text, mbOK);
  }
  // Readers append objects with their stored identifiers; the placements added below
  // must not reuse one of them.
  model.RecomputeLastIds();
  ResolvePlacements(model);
  // Submodel 0 is not checked.
  for (const TSubmodel* s : model.Submodels)
    if (s->ID != 0) CheckSubmodel(model, *s);

  for (TAttribute* a : model.Attributes) a->AfterRead();

  if (model.DatabaseId > 4999 && model.Definition) RepairTypesForUserDefinition(model);

  const int version = FileVersionNumber(model.FileVersion);
  // A version that cannot be parsed counts as 0, so every upgrade below runs for it.
  if (version < 2009000) {
    for (TAttribute* a : model.Attributes) {
      if (a->IsForeignKey())
        a->Migrated = true;
      else if (a->PK)
        a->SetForcedPK(true);
    }
    std::int32_t next = 0;
    // The to-do items are renumbered 0, 1, 2, … in list order, and the list is then told of the
    // new ids and its last id is recomputed.
    for (TToDoItem* t : model.ToDoItems) t->ID = next++;
    model.ToDoItems.IdChanged(nullptr, 0);
    model.ToDoItems.RecomputeLastId();
  }
  if (version < 2015000)
    for (Tsubmod_item* s : model.SubmodItems)
      if (s->ObjectType == otRelationship) s->Color = 0;

  for (TRelace* r : model.Relations) {
    // A relationship from an entity to itself loses its own points and those of all its
    // placements.
    if (r->ParentEntityId != r->ChildEntityId) continue;
    r->Points.clear();
    for (Tsubmod_item* s : model.SubmodItems)
      if (s->ObjectType == otRelationship && s->ObjectId == r->ID) s->Points.clear();
  }

  // Recomputed again because the upgrades above may have renumbered the to-do items.
  model.RecomputeLastIds();
  model.UserVariables.ParseLines();
}
