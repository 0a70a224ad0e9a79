#pragma once
// A named default value of older models, referred to by IdDefault.

#include <cstdint>
#include <string>

#include "core/Base.h"
#include "core/fields/DescribedKind.h"

class TDefaultDict : public TDescribed<TDefaultDict, TBase2> {
 public:
  using TDescribed::TDescribed;

  std::string Text1;
  std::string Text2;
  std::string Text3;

  const char* XmlTag() const override { return "DEFAULTDICT"; }
  std::string GetPhysicalName() const override { return Text1; }
  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TDefaultDict>& Fields();
};
