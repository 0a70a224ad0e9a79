#pragma once
// A data store of the data-flow diagram.

#include "core/Base.h"

class TDataStore : public TBase2 {
 public:
  using TBase2::TBase2;
  const char* XmlTag() const override { return "DATASTORE"; }
};
