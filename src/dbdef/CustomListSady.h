#pragma once
// TCustomList_Sady: the user definitions, one per database ID, with the user's system
// templates, packages and the data type conversion maps.

#include "dbdef/CustomModelDef.h"
#include "dbdef/ListSadyPredek.h"
#include "dbdef/PrevodSadyMapGlobal.h"

class tlist_sady;

class TCustomList_Sady : public tlist_sady_predek<TCustomModelDef> {
 public:
  // The user's data type conversion maps.
  TPrevodSadyMapGlobal ConversionMaps;

  const char* ListClassName() const override { return "TCustomList_Sady"; }
  void Clear() override {
    tlist_sady_predek::Clear();
    ConversionMaps.Clear();
  }
  void TakeFrom(TCustomList_Sady& other) {
    tlist_sady_predek::TakeFrom(other);
    ConversionMaps.TakeFrom(other.ConversionMaps);
  }

  // Appends an empty user definition (same ID and name) for every database definition
  // that has none.
  void AddMissing(const tlist_sady& definitions);
};
