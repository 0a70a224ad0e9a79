#pragma once
// TCustomModelDef: the user's additions to one target database (same ID as the database
// definition): extra templates, variables and user editors, an override of whether the
// database is offered, default texts for new triggers, procedures and views, and a
// default data type.

#include <cstdint>

#include "core/tools.h"
#include "dbdef/ModelDefAbs.h"

// Enabled states of a user definition.
constexpr std::int32_t udAsDefinition = 0;
constexpr std::int32_t udHidden = 1;
constexpr std::int32_t udShown = 2;

class TCustomModelDef : public TModelDefAbs {
 public:
  using TModelDefAbs::TModelDefAbs;

  // 0 as the database definition says, 1 hidden, 2 shown.
  std::int32_t EnabledState = udAsDefinition;
  TStrings DefaultTrigger;
  TStrings DefaultProcedure;
  TStrings DefaultView;
  // 0: use the database definition's default type.
  std::int32_t DefaultTypeId = 0;

  const char* XmlTag() const override { return "SERVER"; }
  void Assign(const TBase& source) override;
  bool SameAs(const TBase& other) const override;
};
