#include "core/ModelRepairs.h"

#include <string>

#include "core/DataTypeRules.h"
#include "core/Submodels.h"
#include "core/model.h"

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
      default:
        s->Object = nullptr;
        break;
    }
  }
}

void RepairAfterRead(TModel& model) {
  // Readers append objects with their stored identifiers; the placements added below
  // must not reuse one of them.
  model.RecomputeLastIds();
  ResolvePlacements(model);
  for (const TSubmodel* s : model.Submodels)
    if (s->ID != 0) CheckSubmodel(model, *s);

  for (TAttribute* a : model.Attributes) a->AfterRead();

  if (model.DatabaseId > 4999 && model.Definition) RepairTypesForUserDefinition(model);

  const int version = FileVersionNumber(model.FileVersion);
  if (version < 2009000) {
    for (TAttribute* a : model.Attributes) {
      if (a->IsForeignKey())
        a->Migrated = true;
      else if (a->PK)
        a->SetForcedPK(true);
    }
    std::int32_t next = 0;
    for (TToDoItem* t : model.ToDoItems) t->ID = next++;
    model.ToDoItems.IdChanged(nullptr, 0);
    model.ToDoItems.RecomputeLastId();
  }
  if (version < 2015000)
    for (Tsubmod_item* s : model.SubmodItems)
      if (s->ObjectType == otRelationship) s->Color = 0;

  for (TRelace* r : model.Relations) {
    if (r->ParentEntityId != r->ChildEntityId) continue;
    r->Points.clear();
    for (Tsubmod_item* s : model.SubmodItems)
      if (s->ObjectType == otRelationship && s->ObjectId == r->ID) s->Points.clear();
  }

  model.RecomputeLastIds();
  model.UserVariables.ParseLines();
}
