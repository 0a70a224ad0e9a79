/*
 * Looks up definitions by ID and filters them by the enabled state of their user definitions.
 */
#include "dbdef/ListSady.h"

#include "dbdef/CustomListSady.h"
#include "dbdef/DefinitionError.h"
#include "platform/Format.h"

TModelDef* tlist_sady::ById(std::int32_t id) const {
  if (TModelDef* def = FindById(id)) return def;
  throw EDefinitionError(Format("Templates for database with ID %d doesn't exist.", id));
}

bool IsDefinitionShown(const TModelDef& def, const TCustomModelDef* user) {
  // Without a user definition the state counts as udAsDefinition, so the definition's own Disabled
  // flag decides.
  const std::int32_t state = user ? user->EnabledState : udAsDefinition;
  return state == udShown || (state == udAsDefinition && !def.Disabled);
}

std::vector<TModelDef*> tlist_sady::ShownDefinitions(const TCustomList_Sady& users) const {
  std::vector<TModelDef*> result;
  for (TModelDef* def : *this)
    if (IsDefinitionShown(*def, users.FindById(def->ID))) result.push_back(def);
  return result;
}
