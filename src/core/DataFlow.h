#pragma once
// A data flow of the data-flow diagram: a line from a source box to a target box; an end
// that is not attached has kind 0 and a free-end position.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Base.h"
#include "core/Point.h"
#include "core/fields/DescribedKind.h"

// Kinds of the objects at the ends of a data flow.
constexpr std::int32_t dfoNone = 0;
constexpr std::int32_t dfoProcess = 1;
constexpr std::int32_t dfoTerminator = 2;
constexpr std::int32_t dfoDataStore = 3;

class TDataFlow : public TDescribed<TDataFlow, TBase2> {
 public:
  using TDescribed::TDescribed;

  // The process whose decomposition holds this flow (0: the top level).
  std::int32_t ProcessId = 0;
  // The master flow when this is a reference, else 0.
  std::int32_t ParentId = 0;
  std::int32_t FromId = 0;
  std::int32_t FromObjType = dfoNone;
  std::int32_t ToId = 0;
  std::int32_t ToObjType = dfoNone;
  // Line type: 0 solid, 1 dashed.
  std::int32_t Type = 0;
  std::string Description;
  std::string Notes;
  // Positions of the ends that are not attached.
  TPoint FromPosition;
  TPoint ToPosition;
  // Offset of the label.
  TPoint Correction;
  std::uint32_t Color = 0;
  // Break points.
  std::vector<TPoint> Points;

  const char* XmlTag() const override { return "DATAFLOW"; }
  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TDataFlow>& Fields();

 protected:
  void DefineMembers() override;
};
