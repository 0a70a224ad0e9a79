#pragma once
// A note placed in the diagram.

#include <cstdint>
#include <string>

#include "core/Base.h"
#include "core/Point.h"
#include "core/tools.h"

template <class T>
class TFieldDescription;

class TFreetext : public TBase2 {
 public:
  using TBase2::TBase2;

  TPoint Pos;
  TStrings Text;
  bool DisplayFlag1 = true;
  bool DisplayFlag2 = true;

  const char* XmlTag() const override { return "FREETEXT"; }
  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TFreetext>& Fields();
  void Assign(const TBase& source) override;
  bool SameAs(const TBase& other) const override;
};
