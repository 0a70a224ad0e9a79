#pragma once
// A kind of free SQL text object offered by a database definition: its kind number and
// the default name of a new text object of that kind.

#include <cstdint>
#include <string>

#include "core/Base.h"

class TTextObjectType : public TBase2 {
 public:
  using TBase2::TBase2;

  std::int32_t TextObjectType = 0;
  std::string DefaultName;

  const char* XmlTag() const override { return "TEXTOBJECTTYPE"; }
  void Assign(const TBase& source) override {
    TBase2::Assign(source);
    if (auto s = dynamic_cast<const TTextObjectType*>(&source)) {
      TextObjectType = s->TextObjectType;
      DefaultName = s->DefaultName;
    }
  }
  bool SameAs(const TBase& other) const override {
    auto o = dynamic_cast<const TTextObjectType*>(&other);
    return o && TBase2::SameAs(other) && TextObjectType == o->TextObjectType &&
           DefaultName == o->DefaultName;
  }
 protected: void DefineMembers() override;
};
