/*
 * Builds the working conversion maps, edits their rows and writes the edited rows back into the
 * user's saved maps. The constructor makes one map for each ordered pair of definitions with
 * different IDs, taking each source type's row from the user's saved map when it has one and
 * otherwise from a proposal. SetTarget, SetLengthText and SetDecimalText change a row and set its
 * Changed mark. Store then copies only rows with that mark into the saved maps, and
 * ConfirmConversionSetup follows it with the file save. Copied rows keep the ID that AddNew gave
 * them, not the ID of the row they copy.
 */
#include "dbdef/ConversionSetup.h"

#include "core/tools.h"
#include "dbdef/CustomListSady.h"
#include "dbdef/DefinitionFiles.h"
#include "dbdef/ListSady.h"
#include "dbdef/NewDataType.h"
#include "dbdef/Switches.h"

TConversionSetup::TConversionSetup(const tlist_sady& definitions, const TCustomList_Sady& users)
    : m_Definitions(definitions) {
  for (const TModelDef* from : definitions) {
    for (const TModelDef* to : definitions) {
      // A pair is skipped both when it is the same object and when two definitions share an ID,
      // because a map keyed by (from, to) would otherwise map one database onto itself.
      if (from == to || from->ID == to->ID) continue;
      TPrevodSadyMap* map = Maps.AddMap(from->ID, to->ID);
      const TPrevodSadyMap* saved = users.ConversionMaps.FindMap(from->ID, to->ID);
      // Computed once per pair, because every proposed row of this pair uses the same default
      // target type.
      const std::int32_t defaultTypeId = DefaultTypeIdOf(users.FindById(to->ID), *to);
      for (const TDataType* type : from->DataTypes) {
        // A saved row for this source type wins over a proposal. The ID that AddNew gave is kept
        // around Assign, so the copy does not take over the saved row's ID.
        if (const TPrevodSadyMapDataType* row = saved ? saved->FindRow(type->ID) : nullptr) {
          TPrevodSadyMapDataType* copy = map->DataTypes.AddNew();
          const std::int32_t id = copy->ID;
          copy->Assign(*row);
          copy->ID = id;
          continue;
        }
        // Only source types with no saved row get here. ProposedMapRow supplies the target type,
        // length and scale from the source type, the target definition and the pair's default.
        const TNewDataType proposal = ProposedMapRow(*type, *to, defaultTypeId);
        map->DataTypes.AddRow(type->ID, proposal.DataTypeId, proposal.Length, proposal.Decimal);
      }
      // Saved rows of source types the database no longer has stay as they are.
      if (saved)
        for (const TPrevodSadyMapDataType* row : saved->DataTypes)
          if (!from->DataTypes.FindById(row->IdFromDataType)) {
            TPrevodSadyMapDataType* copy = map->DataTypes.AddNew();
            const std::int32_t id = copy->ID;
            copy->Assign(*row);
            copy->ID = id;
          }
      // Runs after all rows of the pair are added, so the saved copies, the proposals and the kept
      // orphan rows all get their type references set.
      map->ResolveTypes(definitions);
    }
  }
}

bool TConversionSetup::SetTarget(TPrevodSadyMap& map, TPrevodSadyMapDataType& row,
                                 std::int32_t targetTypeId) {
  const TModelDef* to = m_Definitions.FindById(map.IdTo);
  const TDataType* target = to ? to->DataTypes.FindById(targetTypeId) : nullptr;
  if (!target) return false;
  row.IdToDataType = targetTypeId;
  row.ToType = target;
  // kKeep (-1) passes through unchanged. Any other value is pulled into the new type's limits; for
  // example, a length of 300 with a target maximum of 255 becomes 255.
  if (row.Length != TPrevodSadyMapDataType::kKeep)
    row.Length = ClampInto(row.Length, target->MinLength, target->MaxLength);
  if (row.Decimal != TPrevodSadyMapDataType::kKeep)
    row.Decimal = ClampInto(row.Decimal, target->MinDecimal, target->MaxDecimal);
  // The mark is what Store looks at. A target change therefore keeps the row even when the numbers
  // are unchanged.
  row.Changed = true;
  return true;
}

bool TConversionSetup::SetNumberText(TPrevodSadyMapDataType& row, const std::string& text,
                                     bool length) {
  long long value = 0;
  // A text that is not an integer, such as "12a", returns false before anything is written, so the
  // row keeps its old length or scale.
  if (!TryStrToInt(Trim(text), value)) return false;
  std::int32_t result = TPrevodSadyMapDataType::kKeep;
  // -1 is stored as the keep marker and is not clamped, even when it lies below the target type's
  // minimum.
  if (value != TPrevodSadyMapDataType::kKeep) {
    const TDataType* t = row.ToType;
    // With no resolved target type the limits are the whole int32 range, so the cast below cannot
    // overflow; for example, "5000000000" becomes INT32_MAX.
    const long long low = t ? (length ? t->MinLength : t->MinDecimal) : INT32_MIN;
    const long long high = t ? (length ? t->MaxLength : t->MaxDecimal) : INT32_MAX;
    if (value > high) value = high;
    if (value < low) value = low;
    result = static_cast<std::int32_t>(value);
  }
  (length ? row.Length : row.Decimal) = result;
  row.Changed = true;
  return true;
}

bool TConversionSetup::SetLengthText(TPrevodSadyMapDataType& row, const std::string& text) {
  return SetNumberText(row, text, true);
}

bool TConversionSetup::SetDecimalText(TPrevodSadyMapDataType& row, const std::string& text) {
  return SetNumberText(row, text, false);
}

void TConversionSetup::Store(TPrevodSadyMapGlobal& saved) const {
  for (const TPrevodSadyMap* working : Maps) {
    TPrevodSadyMap* map = saved.FindMap(working->IdFrom, working->IdTo);
    // A pair with no marked row loses its saved map. Clearing every mark in the setup therefore
    // deletes the user's map for that pair.
    if (!working->HasChangedRow()) {
      if (map) saved.List.RemoveById(map->ID);
      continue;
    }
    if (!map) map = saved.List.AddMap(working->IdFrom, working->IdTo);
    // The saved rows are replaced wholesale, so any saved row whose working copy is not marked
    // Changed is dropped from the saved map.
    map->DataTypes.Clear();
    for (const TPrevodSadyMapDataType* row : working->DataTypes) {
      if (!row->Changed) continue;
      TPrevodSadyMapDataType* copy = map->DataTypes.AddNew();
      const std::int32_t id = copy->ID;
      copy->Assign(*row);
      copy->ID = id;
    }
    // Resolved after the copies, because the copied rows need their type references against the
    // current definitions.
    map->ResolveTypes(m_Definitions);
  }
}

void ConfirmConversionSetup(const TConversionSetup& setup, TCustomList_Sady& users,
                            const std::string& userDefinitionFile) {
  // The in-memory maps are updated before the file is written, so when the save raises, users
  // already holds the new maps.
  setup.Store(users.ConversionMaps);
  SaveUserDefinitionFile(userDefinitionFile, users);
}
