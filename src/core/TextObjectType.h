#pragma once
// A kind of free SQL text object offered by a database definition: its kind number and
// the default name of a new text object of that kind.

#include <cstdint>
#include <string>

#include "core/Base.h"
#include "core/fields/DescribedKind.h"

class TTextObjectType : public TDescribed<TTextObjectType, TBase2> {
 public:
  using TDescribed::TDescribed;

  std::int32_t TextObjectType = 0;
  std::string DefaultName;

  const char* XmlTag() const override { return "TEXTOBJECTTYPE"; }
  // The stored fields, with their script members.
  static const TFieldDescription<TTextObjectType>& Fields();

 protected:
  void DefineMembers() override;
};
