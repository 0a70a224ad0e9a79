#pragma once
// The kinds of free SQL text objects a database definition offers.

#include "core/ListCleared.h"
#include "core/TextObjectType.h"

class TList_TextObjectTypes : public TListOf<TTextObjectType> {
 public:
  using TListOf::TListOf;
  const char* ListClassName() const override { return "TList_TextObjectTypes"; }
  const char* XmlListTag() const override { return "TEXTOBJECTTYPES"; }
};
