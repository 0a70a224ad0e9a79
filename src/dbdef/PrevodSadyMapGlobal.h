#pragma once
// The user's data type conversion maps: TListPrevodSady holds one map per ordered pair of
// databases; TPrevodSadyMapGlobal owns that list inside the user definitions and is
// written to the user definition file as DTMU.

#include <cstdint>

#include "core/ListCleared.h"
#include "dbdef/PrevodSadyMap.h"

class tlist_sady;

class TListPrevodSady : public TListOf<TPrevodSadyMap> {
 public:
  using TListOf::TListOf;
  const char* ListClassName() const override { return "TListPrevodSady"; }
  const char* XmlListTag() const override { return "LIST"; }

  // The map of a pair of database IDs, or none.
  TPrevodSadyMap* FindMap(std::int32_t idFrom, std::int32_t idTo) const;
  // Appends an empty map for a pair (next ID) and returns it.
  TPrevodSadyMap* AddMap(std::int32_t idFrom, std::int32_t idTo);
};

class TPrevodSadyMapGlobal {
 public:
  TPrevodSadyMapGlobal() : List(nullptr) {}

  TListPrevodSady List;

  bool Empty() const { return List.Empty(); }
  void Clear() { List.Clear(); }
  TPrevodSadyMap* FindMap(std::int32_t idFrom, std::int32_t idTo) const {
    return List.FindMap(idFrom, idTo);
  }
  // Resolves the type references of every map's rows against the definitions.
  void ResolveTypes(const tlist_sady& definitions);
  // Replaces the maps by those of `other`, which is left empty.
  void TakeFrom(TPrevodSadyMapGlobal& other);
  // Equal maps in the same order.
  bool SameAs(const TPrevodSadyMapGlobal& other) const;
};
