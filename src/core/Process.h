#pragma once
// A process of the data-flow diagram. A process with a non-zero ParentId is a reference,
// shown on another level, to the process of that identifier.

#include <cstdint>
#include <string>

#include "core/Base.h"
#include "core/Point.h"
#include "core/fields/DescribedKind.h"
#include "core/tools.h"

class TProcess : public TDescribed<TProcess, TBase2> {
 public:
  using TDescribed::TDescribed;

  // The process whose decomposition holds this one (0: the top level).
  std::int32_t ProcessId = 0;
  // The master process when this is a reference, else 0.
  std::int32_t ParentId = 0;
  TPoint Position;
  // Manual size; zero when the size is automatic.
  TPoint Correction;
  // A lowest-level process cannot be opened into a lower level.
  bool LowestLevel = false;
  TStrings Description;
  TStrings Notes;
  TStrings Specification;
  // Number of the process within its level.
  std::int32_t ProcessNo = 0;
  std::uint32_t Color = 0xFFFFFF;

  // Hierarchical number text ("1.2"), computed from the levels; not stored.
  std::string NumberText;

  const char* XmlTag() const override { return "PROCESS"; }
  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TProcess>& Fields();

 protected:
  void DefineMembers() override;
};
