#pragma once
// One column of an index.

#include "core/Base.h"

class TIndex_Item : public TBase {
 public:
  using TBase::TBase;
  const char* XmlTag() const override { return "INDEXITEM"; }
};
