#pragma once
// A note placed in the diagram.

#include <cstdint>
#include <string>

#include "core/Base.h"
#include "core/Point.h"
#include "core/fields/DescribedKind.h"
#include "core/tools.h"

class TFreetext : public TDescribed<TFreetext, TBase2> {
 public:
  using TDescribed::TDescribed;

  TPoint Pos;
  TStrings Text;
  bool DisplayFlag1 = true;
  bool DisplayFlag2 = true;

  const char* XmlTag() const override { return "FREETEXT"; }
  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TFreetext>& Fields();
};
