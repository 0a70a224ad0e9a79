#pragma once
// A named check expression of older models, referred to by IdCheck.

#include <cstdint>
#include <string>

#include "core/Base.h"
#include "core/fields/DescribedKind.h"

class TCheckDict : public TDescribed<TCheckDict, TBase2> {
 public:
  using TDescribed::TDescribed;

  std::string Text1;
  std::string Text2;
  std::string Text3;

  const char* XmlTag() const override { return "CHECKDICT"; }
  std::string GetPhysicalName() const override { return Text1; }
  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TCheckDict>& Fields();
};
