#pragma once
// A to-do item of the model.

#include "core/Base.h"

class TToDoItem : public TBase2 {
 public:
  using TBase2::TBase2;
  const char* XmlTag() const override { return "TODOITEM"; }
  std::string GetInterfaceName() const override { return "IToDoItem"; }
};
