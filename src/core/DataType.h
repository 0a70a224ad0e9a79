#pragma once
// A data type of a database definition.

#include "core/Base.h"

class TDataType : public TBase {
 public:
  using TBase::TBase;
  const char* XmlTag() const override { return "TYPE"; }
};
