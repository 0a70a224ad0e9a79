/*
 * Gives every database definition a user definition with the same ID and name when the user file
 * lacked one.
 */
#include "dbdef/CustomListSady.h"

#include "dbdef/ListSady.h"

void TCustomList_Sady::AddMissing(const tlist_sady& definitions) {
  for (const TModelDef* def : definitions) {
    if (FindById(def->ID)) continue;
    auto user = std::make_unique<TCustomModelDef>(nullptr);
    user->ID = def->ID;
    user->Name = def->Name;
    Append(std::move(user));
  }
  RecomputeLastId();
}
