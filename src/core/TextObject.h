#pragma once
// A database-specific SQL text object of the model (its kind is a text object type of the database definition).

#include <cstdint>
#include <string>
#include <tuple>

#include "core/Base.h"
#include "core/FieldCopy.h"
#include "core/tools.h"

class TTextObject : public TBase2 {
 public:
  using Inherited = TBase2;
  using TBase2::TBase2;

  std::int32_t Type = 0;
  bool Enabled = true;
  TStrings Source;

  const char* XmlTag() const override { return "TEXTOBJECT"; }
  std::string GetInterfaceName() const override { return "ITextObject"; }
  void Assign(const TBase& source) override { AssignWithFields(*this, source); }
  bool SameAs(const TBase& other) const override { return SameWithFields(*this, other); }
  template <class Self>
  static auto Fields(Self& s) {
    return std::tie(s.Type, s.Enabled, s.Source);
  }
 protected: void DefineMembers() override;
};
