#pragma once
// A named default value of older models, referred to by IdDefault.

#include <cstdint>
#include <string>

#include "core/Base.h"

template <class T>
class TFieldDescription;

class TDefaultDict : public TBase2 {
 public:
  using TBase2::TBase2;

  std::string Text1;
  std::string Text2;
  std::string Text3;

  const char* XmlTag() const override { return "DEFAULTDICT"; }
  std::string GetPhysicalName() const override { return Text1; }
  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TDefaultDict>& Fields();
  void Assign(const TBase& source) override;
  bool SameAs(const TBase& other) const override;
};
