#pragma once
// A submodel: one view of a part of the model with its own display settings. The main
// submodel has ID 0 and the name "Main model"; new submodels take the model's display
// defaults (CopyDisplayDefaults).

#include <cstdint>
#include <tuple>

#include "core/Base.h"
#include "core/DisplaySettings.h"
#include "core/FieldCopy.h"

class TSubmodel : public TBase2 {
 public:
  using Inherited = TBase2;
  using TBase2::TBase2;

  TDisplaySettings Display;

  const char* XmlTag() const override { return "SUBMODEL"; }
  std::string GetInterfaceName() const override { return "ISubModel"; }
  void Assign(const TBase& source) override { AssignWithFields(*this, source); }
  bool SameAs(const TBase& other) const override { return SameWithFields(*this, other); }
  template <class Self>
  static auto Fields(Self& s) {
    return std::tie(s.Display);
  }
 protected: void DefineMembers() override;
};
