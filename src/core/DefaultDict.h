#pragma once
// A named default value of older models, referred to by IdDefault.

#include <cstdint>
#include <string>
#include <tuple>

#include "core/Base.h"
#include "core/FieldCopy.h"

class TDefaultDict : public TBase2 {
 public:
  using Inherited = TBase2;
  using TBase2::TBase2;

  std::string Text1;
  std::string Text2;
  std::string Text3;

  const char* XmlTag() const override { return "DEFAULTDICT"; }
  std::string GetPhysicalName() const override { return Text1; }
  void Assign(const TBase& source) override { AssignWithFields(*this, source); }
  bool SameAs(const TBase& other) const override { return SameWithFields(*this, other); }
  template <class Self>
  static auto Fields(Self& s) {
    return std::tie(s.Text1, s.Text2, s.Text3);
  }
};
