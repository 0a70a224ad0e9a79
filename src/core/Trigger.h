#pragma once
// A trigger, view or procedure text of the model.

#include <cstdint>

#include "core/Base.h"
#include "core/tools.h"

// Kinds of TTrigger.
constexpr std::uint8_t ttTrigger = 0;
constexpr std::uint8_t ttView = 1;
constexpr std::uint8_t ttProcedure = 2;

template <class T>
class TFieldDescription;

class TTrigger : public TBase {
 public:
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
  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TTrigger>& Fields();
  void Assign(const TBase& source) override;
  bool SameAs(const TBase& other) const override;

 protected:
  void DefineMembers() override;
};
