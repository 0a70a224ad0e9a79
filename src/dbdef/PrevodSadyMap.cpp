/*
 * Copies, compares and resolves a conversion map; Assign keeps row IDs and the list's LastId, and
 * ResolveTypes links each row to type objects of the two databases.
 */
#include "dbdef/PrevodSadyMap.h"

#include "dbdef/ListSady.h"

void TPrevodSadyMap::Assign(const TBase& source) {
  TBase2::Assign(source);
  if (auto s = dynamic_cast<const TPrevodSadyMap*>(&source)) {
    IdFrom = s->IdFrom;
    IdTo = s->IdTo;
    DataTypes.Clear();
    DataTypes.AppendCopiesOf(s->DataTypes);
    DataTypes.LastId = s->DataTypes.LastId;
  }
}

bool TPrevodSadyMap::SameAs(const TBase& other) const {
  auto o = dynamic_cast<const TPrevodSadyMap*>(&other);
  // A map's own ID and name are not stored; its pair and rows are what counts.
  if (!o || IdFrom != o->IdFrom || IdTo != o->IdTo || DataTypes.Count() != o->DataTypes.Count())
    return false;
  for (int i = 0; i < DataTypes.Count(); ++i)
    if (!DataTypes[i]->SameAs(*o->DataTypes[i])) return false;
  return true;
}

// True as soon as any row was read from the file or edited.
bool TPrevodSadyMap::HasChangedRow() const {
  for (const TPrevodSadyMapDataType* row : DataTypes)
    if (row->Changed) return true;
  return false;
}

void TPrevodSadyMap::ResolveTypes(const tlist_sady& definitions) {
  // The pointers are set anew on every call, so it must run again after the definitions change; an
  // unknown database leaves that side null on every row.
  const TModelDef* from = definitions.FindById(IdFrom);
  const TModelDef* to = definitions.FindById(IdTo);
  for (TPrevodSadyMapDataType* row : DataTypes) {
    row->FromType = from ? from->DataTypes.FindById(row->IdFromDataType) : nullptr;
    row->ToType = to ? to->DataTypes.FindById(row->IdToDataType) : nullptr;
  }
}
