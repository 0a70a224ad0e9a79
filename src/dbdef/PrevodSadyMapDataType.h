#pragma once
// One row of a data type conversion map: the target type (with length and scale) that
// attributes and user-defined types of one source type get. TListPrevodSadyDataType holds
// the rows of one map; a row is found by its source type ID.

#include <cstdint>

#include "core/Base.h"
#include "core/DataType.h"
#include "core/ListCleared.h"

class TPrevodSadyMapDataType : public TBase2 {
 public:
  using TBase2::TBase2;

  // Length and scale value that keeps the converted item's own value.
  static constexpr std::int32_t kKeep = -1;

  std::int32_t IdFromDataType = 0;
  std::int32_t IdToDataType = 0;
  std::int32_t Length = kKeep;
  std::int32_t Decimal = kKeep;
  // Not stored: true for rows read from the file or edited by the user; the setup keeps
  // only changed rows.
  bool Changed = false;
  // Not stored, not owned: the source type among the source database's types and the
  // target type among the target database's types (ResolveTypes); none when unknown.
  const TDataType* FromType = nullptr;
  const TDataType* ToType = nullptr;

  const char* XmlTag() const override { return "DATATYPE"; }
  void Assign(const TBase& source) override;
  bool SameAs(const TBase& other) const override;
};

class TListPrevodSadyDataType : public TListOf<TPrevodSadyMapDataType> {
 public:
  using TListOf::TListOf;
  const char* ListClassName() const override { return "TListPrevodSadyDataType"; }
  const char* XmlListTag() const override { return "DATATYPES"; }

  // The first row whose source type is that ID, or none.
  TPrevodSadyMapDataType* FindBySourceType(std::int32_t sourceTypeId) const;
  // Appends a row for a source type (next ID) and returns it.
  TPrevodSadyMapDataType* AddRow(std::int32_t sourceTypeId, std::int32_t targetTypeId,
                                 std::int32_t length, std::int32_t decimal);
};
