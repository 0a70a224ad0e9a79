// The steps that follow reading a model file: they bring a model read from an older or a
// damaged file into the state the model operations expect.

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/ModelEntities.h"
#include "core/model.h"
#include "core/tools.h"
#include "files/XmlModelFile.h"

namespace {

constexpr int kVersion209 = 2009000;
constexpr int kVersion215 = 2015000;
// Identifiers of database definitions above this one are users' own definitions.
constexpr std::int32_t kLastShippedDefinitionId = 4999;
// Number texts stop growing at this length (about 100 levels).
constexpr std::size_t kMaxNumberText = 255;

// Points each submodel item at the object it places, or at none.
void ResolveSubmodelItems(TModel& model) {
  for (Tsubmod_item* item : model.SubmodItems) {
    switch (item->ObjectType) {
      case otEntity: item->Object = model.Entities.FindById(item->ObjectId); break;
      case otStamp: item->Object = model.Stamps.FindById(item->ObjectId); break;
      case otFreeText: item->Object = model.FreeTexts.FindById(item->ObjectId); break;
      case otRelationship: item->Object = model.Relations.FindById(item->ObjectId); break;
      default: item->Object = nullptr;
    }
  }
}

// The hierarchical number texts of the processes: a top-level process shows its number
// ("3"), a process inside another one the other's text and its own number ("3.2"). Levels
// are walked from the top with a work list; processes the walk never reaches (their level
// process is missing or they form a cycle) show their own number.
void ComputeProcessNumbers(TModel& model) {
  std::unordered_map<std::int32_t, std::vector<TProcess*>> byLevel;
  for (TProcess* p : model.Processes) {
    p->NumberText = std::to_string(p->ProcessNo);
    byLevel[p->ProcessId].push_back(p);
  }
  std::unordered_set<const TProcess*> done;
  std::vector<TProcess*> work;
  for (TProcess* p : byLevel[0]) {
    done.insert(p);
    work.push_back(p);
  }
  while (!work.empty()) {
    TProcess* parent = work.back();
    work.pop_back();
    auto it = byLevel.find(parent->ID);
    if (it == byLevel.end()) continue;
    for (TProcess* child : it->second) {
      if (!done.insert(child).second) continue;
      // A hostile nesting must not make the texts grow with the depth.
      child->NumberText = parent->NumberText.size() < kMaxNumberText
                              ? parent->NumberText + "." + std::to_string(child->ProcessNo)
                              : parent->NumberText;
      work.push_back(child);
    }
  }
}

// A user's own definition may lack types that the model uses: such user-defined types and
// attributes without a user-defined type get the definition's default type.
void RepairUserDefinitionTypes(TModel& model) {
  IModelDefinition* definition = model.Definition;
  if (!definition || definition->DefinitionId() <= kLastShippedDefinitionId) return;
  TListOf<TDataType>& types = definition->DataTypes();
  std::int32_t defaultType = definition->DefaultTypeId();
  for (TDictType* d : model.DictTypes)
    if (!types.FindById(d->DataTypeId)) d->DataTypeId = defaultType;
  for (TAttribute* a : model.Attributes)
    if (a->DictTypeId == 0 && !types.FindById(a->DataTypeId)) a->DataTypeId = defaultType;
}

void RepairOlderVersions(TModel& model) {
  int version = FileVersionNumber(model.FileVersion);
  if (version < kVersion209) {
    // Older files did not mark migrated columns, nor keys the user set on purpose.
    for (TAttribute* a : model.Attributes) {
      if (a->IsForeignKey())
        a->Migrated = true;
      else if (a->PK)
        a->ForcedPK = true;
    }
    std::int32_t id = 0;
    for (TToDoItem* t : model.ToDoItems) {
      std::int32_t old = t->ID;
      t->ID = id++;
      model.ToDoItems.IdChanged(t, old);
    }
    model.ToDoItems.RecomputeLastId();
  }
  if (version < kVersion215) {
    for (Tsubmod_item* item : model.SubmodItems)
      if (item->ObjectType == otRelationship) item->Color = 0;
  }
}

// A relationship from an entity to itself is drawn as the default loop.
void DropRecursiveBendPoints(TModel& model) {
  std::unordered_set<std::int32_t> recursive;
  for (TRelace* r : model.Relations)
    if (r->ParentEntityId == r->ChildEntityId) {
      r->Points.clear();
      recursive.insert(r->ID);
    }
  if (recursive.empty()) return;
  for (Tsubmod_item* item : model.SubmodItems)
    if (item->ObjectType == otRelationship && recursive.count(item->ObjectId))
      item->Points.clear();
}

}  // namespace

int FileVersionNumber(std::string_view text) {
  TStrings parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t dot = text.find('.', start);
    parts.emplace_back(text.substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (parts.size() > 3) return 0;
  static constexpr long long kWeights[] = {1000000, 1000, 1};
  long long result = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    long long value = 0;
    if (!TryStrToInt(parts[i], value) || value < 0 || value > 1000000000) return 0;
    result += value * kWeights[i];
  }
  return result > 2147483647 ? 0 : static_cast<int>(result);
}

void RepairModelAfterRead(TModel& model) {
  RemoveOrphanedMigratedAttributes(model);
  ResolveSubmodelItems(model);
  ComputeProcessNumbers(model);
  for (TListCleared* list : model.AllLists())
    for (const auto& item : *list) item->AfterRead();
  RepairUserDefinitionTypes(model);
  RepairOlderVersions(model);
  DropRecursiveBendPoints(model);
  model.RecomputeLastIds();
  model.UserVariables.ParseLines();
}
