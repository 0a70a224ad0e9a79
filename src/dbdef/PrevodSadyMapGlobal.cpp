/*
 * Looks up, creates, resolves, moves and compares the conversion maps, one per database pair.
 * FindMap scans in order and returns the first match, so if AddMap adds a pair twice, only the
 * earlier entry is ever found.
 */
#include "dbdef/PrevodSadyMapGlobal.h"

TPrevodSadyMap* TListPrevodSady::FindMap(std::int32_t idFrom, std::int32_t idTo) const {
  for (TPrevodSadyMap* map : *this)
    if (map->IdFrom == idFrom && map->IdTo == idTo) return map;
  return nullptr;
}

TPrevodSadyMap* TListPrevodSady::AddMap(std::int32_t idFrom, std::int32_t idTo) {
  TPrevodSadyMap* map = AddNew();
  map->IdFrom = idFrom;
  map->IdTo = idTo;
  return map;
}

void TPrevodSadyMapGlobal::ResolveTypes(const tlist_sady& definitions) {
  for (TPrevodSadyMap* map : List) map->ResolveTypes(definitions);
}

void TPrevodSadyMapGlobal::TakeFrom(TPrevodSadyMapGlobal& other) {
  List.Clear();
  while (!other.List.Empty()) List.TListCleared::Append(other.List.Extract(0));
  List.RecomputeLastId();
}

bool TPrevodSadyMapGlobal::SameAs(const TPrevodSadyMapGlobal& other) const {
  // Lists of different length differ before any map is compared.
  if (List.Count() != other.List.Count()) return false;
  for (int i = 0; i < List.Count(); ++i)
    if (!List[i]->SameAs(*other.List[i])) return false;
  return true;
}
