#pragma once
// Foreign-key synchronisation: keeps the foreign-key attributes that relationships migrate
// from parent keys into child entities in step with the parents, cascading down chains of
// identifying relationships.
//
//   key->SetPK(true);                              // a new key attribute of A
//   SynchronizeEntity(model, a->ID, true, true);   // A's children (and theirs) get it

#include <cstdint>

class TModel;
class TAttribute;

// Brings every foreign key that depends on the entity up to date. False when an internal
// inconsistency was reported and the work stopped.
bool SynchronizeEntity(TModel& model, std::int32_t entityId, bool rebuildCaches,
                       bool recomputeDependent);
// SynchronizeEntity for every entity with both switches on; stops at the first failure.
bool SynchronizeAll(TModel& model);
// The ID of the child entity's attribute whose first source is (parent attribute,
// relationship), or which has that pair among its further sources; -1 when none.
std::int32_t FindForeignKey(const TModel& model, std::int32_t parentAttributeId,
                            std::int32_t relationId, std::int32_t childEntityId);
// Copies a parent key attribute's name, column name, type and (by the model's
// synchronisation mode) its default, constraint names and definition texts into a
// foreign-key attribute.
void CopyKeyToForeignKey(const TModel& model, const TAttribute& parent, TAttribute& foreignKey,
                         bool isNew, bool copyNotNull);
// With SynchParciality on: each non-identifying relationship whose child is the entity
// becomes optional on the parent side when one of its foreign keys there allows NULL.
void SynchronizePartiality(TModel& model, std::int32_t entityId);
