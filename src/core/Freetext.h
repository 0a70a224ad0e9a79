#pragma once
// A note placed in the diagram.

#include <cstdint>
#include <string>
#include <tuple>

#include "core/Base.h"
#include "core/FieldCopy.h"
#include "core/Point.h"
#include "core/tools.h"

class TFreetext : public TBase2 {
 public:
  using Inherited = TBase2;
  using TBase2::TBase2;

  TPoint Pos;
  TStrings Text;
  bool DisplayFlag1 = true;
  bool DisplayFlag2 = true;

  const char* XmlTag() const override { return "FREETEXT"; }
  void Assign(const TBase& source) override { AssignWithFields(*this, source); }
  bool SameAs(const TBase& other) const override { return SameWithFields(*this, other); }
  template <class Self>
  static auto Fields(Self& s) {
    return std::tie(s.Pos, s.Text, s.DisplayFlag1, s.DisplayFlag2);
  }
};
