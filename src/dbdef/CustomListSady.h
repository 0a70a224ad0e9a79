#pragma once
// TCustomList_Sady: the user definitions, one per database ID, with the user's system
// templates, packages and the data type conversion maps.

#include "dbdef/ConversionMapsBlock.h"
#include "dbdef/CustomModelDef.h"
#include "dbdef/ListSadyPredek.h"

class tlist_sady;

class TCustomList_Sady : public tlist_sady_predek<TCustomModelDef> {
 public:
  // The conversion maps, kept as read so that writing gives them back unchanged.
  TConversionMapsBlock ConversionMaps;

  const char* ListClassName() const override { return "TCustomList_Sady"; }
  void Clear() override {
    tlist_sady_predek::Clear();
    ConversionMaps.Clear();
  }
  void TakeFrom(TCustomList_Sady& other) {
    tlist_sady_predek::TakeFrom(other);
    ConversionMaps = std::move(other.ConversionMaps);
    other.ConversionMaps.Clear();
  }

  // Appends an empty user definition (same ID and name) for every database definition
  // that has none.
  void AddMissing(const tlist_sady& definitions);
};
