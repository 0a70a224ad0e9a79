#pragma once
// Helpers that build small models in code for the model tests.

#include <string>
#include <vector>

#include "core/ModelEntities.h"
#include "core/Relationships.h"
#include "core/SubmodItem.h"
#include "core/Synchronize.h"
#include "core/model.h"

inline TEntity* MakeEntity(TModel& model, const std::string& name) {
  TEntity* e = AddEntity(model);
  e->Name = name;
  e->TableName = name;
  return e;
}

// A named attribute whose column name equals its name.
inline TAttribute* MakeAttribute(TModel& model, TEntity& entity, const std::string& name,
                                 bool pk = false) {
  TAttribute* a = AddAttributeFor(model, entity);
  a->Name = name;
  a->ColName = name;
  a->SetPK(pk);
  a->NotNull = pk;
  return a;
}

inline std::vector<TAttribute*> AttributesOf(const TModel& model, std::int32_t entityId) {
  std::vector<TAttribute*> result;
  for (TAttribute* a : model.Attributes)
    if (a->EntityId == entityId) result.push_back(a);
  return result;
}

inline std::vector<std::string> NamesOf(const std::vector<TAttribute*>& attributes) {
  std::vector<std::string> names;
  for (const TAttribute* a : attributes) names.push_back(a->Name);
  return names;
}

// The attributes of an entity that a relationship feeds.
inline std::vector<TAttribute*> ForeignKeysFrom(const TModel& model, std::int32_t entityId,
                                                std::int32_t relationId) {
  std::vector<TAttribute*> result;
  for (TAttribute* a : AttributesOf(model, entityId))
    if (a->ComesFromRelationship(relationId)) result.push_back(a);
  return result;
}

// The placement of an object (by its kind code) in a submodel, or none.
inline const Tsubmod_item* PlacementOf(const TModel& model, std::int32_t submodelId,
                                       std::uint8_t type, std::int32_t objectId) {
  for (const Tsubmod_item* s : model.SubmodItems)
    if (s->SubmodelId == submodelId && s->ObjectType == type && s->ObjectId == objectId) return s;
  return nullptr;
}
