#pragma once
// The data types of a database definition, in file order.

#include "core/DataType.h"
#include "core/ListCleared.h"

class TList_typ : public TListOf<TDataType> {
 public:
  using TListOf::TListOf;
  const char* ListClassName() const override { return "TList_typ"; }
  const char* XmlListTag() const override { return "TYPELIST"; }
};
