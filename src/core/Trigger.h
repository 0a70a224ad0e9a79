#pragma once
// A trigger, view or procedure text of the model.

#include <cstdint>

#include "core/Base.h"
#include "core/fields/DescribedKind.h"
#include "core/tools.h"

// Kinds of TTrigger.
constexpr std::uint8_t ttTrigger = 0;
constexpr std::uint8_t ttView = 1;
constexpr std::uint8_t ttProcedure = 2;

class TTrigger : public TDescribed<TTrigger, TBase> {
 public:
  using TDescribed::TDescribed;

  // The entity of a trigger; 0 for views and procedures.
  std::int32_t EntityId = 0;
  // The SQL text.
  TStrings Source;
  bool Enabled = true;
  // ttTrigger, ttView or ttProcedure.
  std::uint8_t Type = ttTrigger;

  const char* XmlTag() const override { return "TRIGGER"; }
  std::string GetInterfaceName() const override { return "ITrigger"; }
  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TTrigger>& Fields();

 protected:
  void DefineMembers() override;
};
