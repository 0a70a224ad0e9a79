#pragma once
// A trigger, view or procedure text of the model.

#include "core/Base.h"

class TTrigger : public TBase {
 public:
  using TBase::TBase;
  const char* XmlTag() const override { return "TRIGGER"; }
  std::string GetInterfaceName() const override { return "ITrigger"; }
};
