#pragma once
// A trigger, view or procedure text of the model.

#include <cstdint>
#include <tuple>

#include "core/Base.h"
#include "core/FieldCopy.h"
#include "core/tools.h"

// Kinds of TTrigger.
constexpr std::uint8_t ttTrigger = 0;
constexpr std::uint8_t ttView = 1;
constexpr std::uint8_t ttProcedure = 2;

class TTrigger : public TBase {
 public:
  using Inherited = TBase;
  using TBase::TBase;

  // The entity of a trigger; 0 for views and procedures.
  std::int32_t EntityId = 0;
  // The SQL text.
  TStrings Source;
  bool Enabled = true;
  // ttTrigger, ttView or ttProcedure.
  std::uint8_t Type = ttTrigger;

  const char* XmlTag() const override { return "TRIGGER"; }
  std::string GetInterfaceName() const override { return "ITrigger"; }
  void Assign(const TBase& source) override { AssignWithFields(*this, source); }
  bool SameAs(const TBase& other) const override { return SameWithFields(*this, other); }
  template <class Self>
  static auto Fields(Self& s) {
    return std::tie(s.EntityId, s.Source, s.Enabled, s.Type);
  }
 protected: void DefineMembers() override;
};
