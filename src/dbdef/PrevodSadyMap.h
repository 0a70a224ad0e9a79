#pragma once
// TPrevodSadyMap: the user's data type conversion map for one ordered pair of databases
// (from IdFrom to IdTo), a list of rows by source type.

#include <cstdint>

#include "core/Base.h"
#include "dbdef/PrevodSadyMapDataType.h"

class tlist_sady;

class TPrevodSadyMap : public TBase2 {
 public:
  explicit TPrevodSadyMap(TModel* model) : TBase2(model), DataTypes(model) {}

  std::int32_t IdFrom = 0;
  std::int32_t IdTo = 0;
  TListPrevodSadyDataType DataTypes;

  const char* XmlTag() const override { return "DTMUI"; }
  // Copies the pair and every row (IDs kept).
  void Assign(const TBase& source) override;
  // Equal pair and equal rows in the same order (the map's own ID and name, which the
  // file does not keep, are not compared).
  bool SameAs(const TBase& other) const override;

  // The row of a source type, or none.
  TPrevodSadyMapDataType* FindRow(std::int32_t sourceTypeId) const {
    return DataTypes.FindBySourceType(sourceTypeId);
  }
  bool HasChangedRow() const;
  // Sets each row's type references: the source type among the types of database IdFrom,
  // the target type among those of IdTo (none when the database or type is unknown).
  void ResolveTypes(const tlist_sady& definitions);
};
