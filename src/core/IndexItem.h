#pragma once
// One column of an index.

#include <cstdint>

#include "core/Base.h"

template <class T>
class TFieldDescription;

class TIndex_Item : public TBase {
 public:
  using TBase::TBase;

  std::int32_t IndexId = 0;
  std::int32_t AttributeId = 0;
  // Position of the column within the index.
  std::uint8_t Ordinal = 0;
  bool Descending = false;

  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TIndex_Item>& Fields();

  void Assign(const TBase& source) override;
  bool SameAs(const TBase& other) const override;
  const char* XmlTag() const override { return "INDEXITEM"; }

 protected:
  void DefineMembers() override;
};
