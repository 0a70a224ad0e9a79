#pragma once
// A placed copy of the title stamp in the diagram.

#include <cstdint>
#include <string>

#include "core/Base.h"
#include "core/Point.h"

template <class T>
class TFieldDescription;

class TRazitko_item : public TBase2 {
 public:
  using TBase2::TBase2;

  TPoint Pos;

  const char* XmlTag() const override { return "STAMP"; }
  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TRazitko_item>& Fields();
  void Assign(const TBase& source) override;
  bool SameAs(const TBase& other) const override;
};
