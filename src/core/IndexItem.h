#pragma once
// One column of an index.

#include <cstdint>

#include "core/Base.h"
#include "core/fields/DescribedKind.h"

class TIndex_Item : public TDescribed<TIndex_Item, TBase> {
 public:
  using TDescribed::TDescribed;

  std::int32_t IndexId = 0;
  std::int32_t AttributeId = 0;
  // Position of the column within the index.
  std::uint8_t Ordinal = 0;
  bool Descending = false;

  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TIndex_Item>& Fields();

  const char* XmlTag() const override { return "INDEXITEM"; }

 protected:
  void DefineMembers() override;
};
