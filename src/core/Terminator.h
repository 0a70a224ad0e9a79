#pragma once
// A terminator (external entity) of the data-flow diagram.

#include <cstdint>
#include <string>

#include "core/Base.h"
#include "core/Point.h"
#include "core/fields/DescribedKind.h"

class TTerminator : public TDescribed<TTerminator, TBase2> {
 public:
  using TDescribed::TDescribed;

  // The process whose decomposition holds this terminator (0: the top level).
  std::int32_t ProcessId = 0;
  // The master terminator when this is a reference, else 0.
  std::int32_t ParentId = 0;
  std::string Description;
  std::string Notes;
  TPoint Position;
  // Manual size; zero when the size is automatic.
  TPoint Correction;
  std::uint32_t Color = 0xFFFFFF;

  const char* XmlTag() const override { return "TERMINATOR"; }
  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TTerminator>& Fields();

 protected:
  void DefineMembers() override;
};
