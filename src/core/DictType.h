#pragma once
// A user-defined type (domain) of the model.

#include "core/Base.h"

class TDictType : public TBase {
 public:
  using TBase::TBase;
  const char* XmlTag() const override { return "DICTTYPE"; }
  std::string GetInterfaceName() const override { return "IDictType"; }
};
