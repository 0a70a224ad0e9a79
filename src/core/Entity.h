#pragma once
// An entity: one table of the model.

#include "core/Base.h"

class TEntity : public TBase {
 public:
  using TBase::TBase;

  std::string TableName;

  const char* XmlTag() const override { return "ENTITY"; }
  std::string GetInterfaceName() const override { return "IEntity"; }
};
