#pragma once
// A terminator (external entity) of the data-flow diagram.

#include <cstdint>
#include <string>
#include <tuple>

#include "core/Base.h"
#include "core/FieldCopy.h"
#include "core/Point.h"

class TTerminator : public TBase2 {
 public:
  using Inherited = TBase2;
  using TBase2::TBase2;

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
  void Assign(const TBase& source) override { AssignWithFields(*this, source); }
  bool SameAs(const TBase& other) const override { return SameWithFields(*this, other); }
  template <class Self>
  static auto Fields(Self& s) {
    return std::tie(s.ProcessId, s.ParentId, s.Description, s.Notes, s.Position, s.Correction,
                    s.Color);
  }
 protected: void DefineMembers() override;
};
