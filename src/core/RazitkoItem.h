#pragma once
// A placed copy of the title stamp in the diagram.

#include <cstdint>
#include <string>
#include <tuple>

#include "core/Base.h"
#include "core/FieldCopy.h"
#include "core/Point.h"

class TRazitko_item : public TBase2 {
 public:
  using Inherited = TBase2;
  using TBase2::TBase2;

  TPoint Pos;

  const char* XmlTag() const override { return "STAMP"; }
  void Assign(const TBase& source) override { AssignWithFields(*this, source); }
  bool SameAs(const TBase& other) const override { return SameWithFields(*this, other); }
  template <class Self>
  static auto Fields(Self& s) {
    return std::tie(s.Pos);
  }
};
