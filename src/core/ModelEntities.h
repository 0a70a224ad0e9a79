#pragma once
// Entities and attributes of the model: creation, deletion with everything that depends
// on them, the entity caches, orphaned migrated attributes and foreign-key column names.
//
//   TEntity* customer = AddEntity(model);
//   TAttribute* id = AddAttributeFor(model, *customer);
//   DeleteEntity(model, customer->ID);

#include <cstdint>
#include <string>

class TModel;
class TEntity;
class TAttribute;

// A new entity (default name and table name) placed in the current submodel.
TEntity* AddEntity(TModel& model);
// A new attribute of the entity with the definition's default data type and no name.
TAttribute* AddAttributeFor(TModel& model, TEntity& entity);
// Deletes an entity with its attributes, keys, indexes, triggers, templates, permissions,
// relationships and placements, removes the foreign-key sources naming it and
// synchronises its former children.
void DeleteEntity(TModel& model, std::int32_t entityId);
// Deletes an attribute with its key items, synchronises its entity and removes orphaned
// migrated attributes.
void DeleteAttribute(TModel& model, std::int32_t attributeId);

// Refills the four caches of every entity and the relationships' entity references, drops
// further foreign-key sources whose parent attribute no longer exists and recomputes the
// index captions.
void RebuildCaches(TModel& model);
// Takes every attribute's snapshot (last to first) and deletes migrated attributes that
// are no longer foreign keys, with their key items.
void RemoveOrphanedMigratedAttributes(TModel& model);
// Deletes an attribute with its index and alternate key items and drops it from the caches.
void DeleteAttributeWithKeyItems(TModel& model, TAttribute& attribute);

// The column name of a new foreign key: runs of spaces become one "_", ends trimmed.
std::string ForeignKeyColumnName(const std::string& roleOrName);
// After an entity's dependent state changed: an entity (and each of its placements) whose
// colour is the default of the old state takes the default of the new state.
void SwitchDependentColor(TModel& model, TEntity& entity, bool wasDependent, bool isDependent);
