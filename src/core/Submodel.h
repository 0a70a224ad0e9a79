#pragma once
// A submodel: one view of a part of the model with its own display settings. The main
// submodel has ID 0 and the name "Main model"; new submodels take the model's display
// defaults (CopyDisplayDefaults).

#include <cstdint>

#include "core/Base.h"
#include "core/DisplaySettings.h"
#include "core/fields/DescribedKind.h"
#include "core/fields/FieldDescription.h"

class TSubmodel : public TDescribed<TSubmodel, TBase2> {
 public:
  using TDescribed::TDescribed;

  TDisplaySettings Display;

  static const TFieldDescription<TSubmodel>& Fields();

  const char* XmlTag() const override { return "SUBMODEL"; }
  std::string GetInterfaceName() const override { return "ISubModel"; }

 protected:
  void DefineMembers() override;
};
