#pragma once
// tlist_sady: the database definitions of the installation, in file order (the main
// definition file's, then those of additional files), with the file's version string.

#include <string>
#include <vector>

#include "dbdef/ListSadyPredek.h"
#include "dbdef/ModelDef.h"

class TCustomList_Sady;
class TCustomModelDef;

class tlist_sady : public tlist_sady_predek<TModelDef> {
 public:
  std::string Version;

  const char* ListClassName() const override { return "tlist_sady"; }
  void Clear() override {
    tlist_sady_predek::Clear();
    Version.clear();
  }
  void TakeFrom(tlist_sady& other) {
    tlist_sady_predek::TakeFrom(other);
    Version = std::move(other.Version);
    other.Version.clear();
  }

  // The definition with that ID; raises EDefinitionError
  // "Templates for database with ID %d doesn't exist." when there is none.
  TModelDef* ById(std::int32_t id) const;

  // The definitions offered for selection, in list order: those whose user definition's
  // enabled state is 2, or is 0 (or missing) while the definition is not disabled.
  std::vector<TModelDef*> ShownDefinitions(const TCustomList_Sady& users) const;
};

// Whether a definition is offered for selection given its user definition (or none).
bool IsDefinitionShown(const TModelDef& def, const TCustomModelDef* user);
