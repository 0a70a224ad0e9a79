#pragma once
// The order of the entities in the model (the order later steps walk them in, for
// instance to create parent tables before child tables): the automatic grouping of the
// "Entity order" command and the writing of a chosen order.
//
//   std::vector<TEntity*> rows = AutoEntityOrder(model, rows);   // "Auto"
//   ApplyEntityOrder(model, rows);                               // "OK"

#include <vector>

class TEntity;
class TModel;

// The entities regrouped, each group in the given order: first those in no relationship,
// then those that are only parents, then those that are both parent and child (a self
// relationship counts as both), then those that are only children.
std::vector<TEntity*> AutoEntityOrder(const TModel& model, const std::vector<TEntity*>& current);

// Gives each entity its place in the list as its order number (from 1), sorts the model's
// entity list by it and marks the model modified.
void ApplyEntityOrder(TModel& model, const std::vector<TEntity*>& order);
