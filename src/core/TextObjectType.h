#pragma once
// A kind of free SQL text object offered by a database definition: its kind number and
// the default name of a new text object of that kind.

#include <cstdint>
#include <string>

#include "core/Base.h"

template <class T>
class TFieldDescription;

class TTextObjectType : public TBase2 {
 public:
  using TBase2::TBase2;

  std::int32_t TextObjectType = 0;
  std::string DefaultName;

  const char* XmlTag() const override { return "TEXTOBJECTTYPE"; }
  // The stored fields, with their script members.
  static const TFieldDescription<TTextObjectType>& Fields();
  void Assign(const TBase& source) override;
  bool SameAs(const TBase& other) const override;

 protected:
  void DefineMembers() override;
};
