/*
 * Decides boolean switches by searching up to three variable lists in priority order, and picks a
 * default data type. ModelSwitch gives LookupSwitch the model's own variables plus the user and
 * database definitions found by the model's DatabaseId.
 */
#include "dbdef/Switches.h"

#include "core/model.h"
#include "dbdef/CustomListSady.h"
#include "dbdef/ListSady.h"

bool LookupSwitch(const std::string& name, TListVars* modelVariables, TCustomModelDef* user,
                  TModelDef* definition) {
  // Order is priority: the first list holding the name decides, even when its value reads false.
  TListVars* sources[] = {modelVariables, user ? &user->Variables : nullptr,
                          definition ? &definition->Variables : nullptr};
  for (TListVars* vars : sources) {
    if (!vars) continue;
    if (const TVariable* v = vars->Find(name)) return SwitchValueTrue(v->Value);
  }
  return false;
}

bool ModelSwitch(TModel& model, const tlist_sady& definitions, const TCustomList_Sady& users,
                 const std::string& name) {
  return LookupSwitch(name, &model.UserVariables, users.FindById(model.DatabaseId),
                      definitions.FindById(model.DatabaseId));
}

std::int32_t DefaultTypeIdOf(const TCustomModelDef* user, const TModelDef& definition) {
  // A zero in the user definition counts as unset, so the definition's default applies.
  if (user && user->DefaultTypeId != 0) return user->DefaultTypeId;
  return definition.DefaultTypeId;
}
