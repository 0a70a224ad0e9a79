/*
 * Proposes and writes the order of the model's entities. AutoEntityOrder only returns a regrouped
 * list; ApplyEntityOrder numbers a list from 1 and re-sorts the model's entity list by those
 * numbers.
 */
#include "diagram/layout/EntityOrder.h"

#include <array>
#include <unordered_set>

#include "core/Entity.h"
#include "core/Relace.h"
#include "core/model.h"

std::vector<TEntity*> AutoEntityOrder(const TModel& model, const std::vector<TEntity*>& current) {
  std::unordered_set<std::int32_t> parents, children;
  for (const TRelace* r : model.Relations) {
    parents.insert(r->ParentEntityId);
    children.insert(r->ChildEntityId);
  }
  std::array<std::vector<TEntity*>, 4> groups;
  for (TEntity* e : current) {
    const bool parent = parents.count(e->ID) != 0, child = children.count(e->ID) != 0;
    // Groups 0 to 3 are neither, parent only, both, and child only, each keeping the given order;
    // e.g. current A (child), B (none) gives B, A.
    groups[!parent && !child ? 0 : parent && !child ? 1 : parent && child ? 2 : 3].push_back(e);
  }
  std::vector<TEntity*> order;
  order.reserve(current.size());
  for (const auto& g : groups) order.insert(order.end(), g.begin(), g.end());
  return order;
}

void ApplyEntityOrder(TModel& model, const std::vector<TEntity*>& order) {
  for (std::size_t i = 0; i < order.size(); ++i) order[i]->Order = static_cast<std::int32_t>(i + 1);
  model.Entities.SortByOrder();
  model.SetModified(true);
}
