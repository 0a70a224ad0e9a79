#pragma once
// A trigger, view or procedure text of the model.

#include <cstdint>

#include "core/Base.h"

class TTrigger : public TBase {
 public:
  using TBase::TBase;

  // The entity of a trigger; 0 for views and procedures.
  std::int32_t EntityId = 0;

  const char* XmlTag() const override { return "TRIGGER"; }
  std::string GetInterfaceName() const override { return "ITrigger"; }
};
