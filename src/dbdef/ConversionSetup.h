#pragma once
// The working set of the conversion setup: one map for every ordered pair of distinct
// database definitions, holding the user's saved rows and, for every other source type,
// a proposed row. Editing a row marks it changed; Store (the OK step) keeps the changed
// rows as the user's maps.
//
//   TConversionSetup setup(definitions, users);
//   TPrevodSadyMap* map = setup.Map(1, 2);
//   setup.SetTarget(*map->FindRow(typeId), otherTypeId);
//   ConfirmConversionSetup(setup, users, userFile);   // stores and saves the file

#include <cstdint>
#include <string>

#include "dbdef/PrevodSadyMapGlobal.h"

class TCustomList_Sady;
class tlist_sady;

class TConversionSetup {
 public:
  TConversionSetup(const tlist_sady& definitions, const TCustomList_Sady& users);

  // The working maps, pairs in the order of the definitions (from, then to).
  TListPrevodSady Maps{nullptr};

  // The working map of a pair, or none.
  TPrevodSadyMap* Map(std::int32_t idFrom, std::int32_t idTo) const {
    return Maps.FindMap(idFrom, idTo);
  }

  // A new target type (a type of the map's target database; false and no change when it
  // is not one). Length and scale other than -1 are clamped into the new type's limits.
  bool SetTarget(TPrevodSadyMap& map, TPrevodSadyMapDataType& row, std::int32_t targetTypeId);
  // A length or scale typed into the row: an integer, -1 meaning keep, anything else
  // clamped into the target type's limits. A text that is no integer is rejected (false)
  // and the row keeps its value.
  bool SetLengthText(TPrevodSadyMapDataType& row, const std::string& text);
  bool SetDecimalText(TPrevodSadyMapDataType& row, const std::string& text);
  // The "Change" mark of a row.
  void SetChanged(TPrevodSadyMapDataType& row, bool changed) { row.Changed = changed; }

  // The OK step on the saved maps: a saved map whose working map has no changed row is
  // deleted; a working map with changed rows replaces the rows of the saved map of its
  // pair with its changed rows, or becomes a new saved map. References are resolved.
  void Store(TPrevodSadyMapGlobal& saved) const;

 private:
  bool SetNumberText(TPrevodSadyMapDataType& row, const std::string& text, bool length);

  const tlist_sady& m_Definitions;
};

// The OK of the setup: Store into the user definitions' maps, then the user definition
// file written to `userDefinitionFile` (raises EDefinitionError when it cannot be).
void ConfirmConversionSetup(const TConversionSetup& setup, TCustomList_Sady& users,
                            const std::string& userDefinitionFile);
