#pragma once
// Relationships of the model: creation with the model's naming rule, colours and default
// rules, deletion, the identifying-cycle searches and the model side of mapping a
// relationship's keys onto existing child attributes.
//
//   TRelace* r = CreateRelationship(model, customer->ID, order->ID, rtIdentifying);
//   DeleteRelationship(model, r->ID);

#include <cstdint>
#include <vector>

#include "core/Relace.h"

class TModel;

// Longest chain of identifying relationships (in entities) the cycle searches follow; a
// longer chain is answered as a cycle.
constexpr int kMaxIdentifyingChain = 1000;

// Creates, names, colours and synchronises a new relationship from parent to child.
TRelace* CreateRelationship(TModel& model, std::int32_t parentId, std::int32_t childId,
                            std::uint8_t type);
// Deletes the relationship with its placements and synchronises its two entities.
void DeleteRelationship(TModel& model, std::int32_t relationId);

// True when following identifying relationships from start (ignoring one relationship)
// reaches target, or passes a chain longer than kMaxIdentifyingChain entities.
bool WouldCreateCycle(const TModel& model, std::int32_t startEntityId, std::int32_t targetEntityId,
                      std::int32_t ignoredRelationId);
// True when some chain of identifying relationships returns to an entity already on it,
// or is longer than kMaxIdentifyingChain entities.
bool HasIdentifyingCycle(const TModel& model);

// One row of the relationship map: a migrated parent key attribute, the child attribute
// that carries it now and the one the user chose.
struct TRelationMapRow {
  std::int32_t ParentAttributeId = 0;
  std::int32_t CurrentChildAttributeId = -1;
  std::int32_t ChosenChildAttributeId = -1;
};

// The rows of a relationship: each parent attribute its key type migrates, paired with
// the child attribute that carries it (chosen = current).
std::vector<TRelationMapRow> RelationshipMapRows(const TModel& model, const TRelace& relation);
// Refuses a mapping in which two rows choose one child attribute (warning "More than one
// primary key attribute\rpoints to one foreign key attribute.") or, for a recursive
// relationship, a row pairs an attribute with itself (error "Recursive relationship,
// attribute "%s"").
bool CheckRelationshipMap(const TModel& model, const TRelace& relation,
                          const std::vector<TRelationMapRow>& rows);
// Moves each changed row's source onto the chosen attribute, then synchronises both
// entities and removes orphaned migrated attributes.
void ApplyRelationshipMap(TModel& model, const TRelace& relation,
                          const std::vector<TRelationMapRow>& rows);
