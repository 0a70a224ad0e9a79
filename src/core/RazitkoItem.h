#pragma once
// A placed copy of the title stamp in the diagram.

#include <cstdint>
#include <string>

#include "core/Base.h"
#include "core/Point.h"
#include "core/fields/DescribedKind.h"

class TRazitko_item : public TDescribed<TRazitko_item, TBase2> {
 public:
  using TDescribed::TDescribed;

  TPoint Pos;

  const char* XmlTag() const override { return "STAMP"; }
  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TRazitko_item>& Fields();
};
