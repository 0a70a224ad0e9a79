#pragma once
// A package: a named set of templates and user editors delivered for one database,
// recorded in the definition and user definition files.

#include <cstdint>
#include <string>

#include "core/Base.h"
#include "core/ListCleared.h"

class TPackage : public TBase2 {
 public:
  using TBase2::TBase2;

  std::int32_t DatabaseId = 0;
  bool Enabled = true;
  std::string Author;
  std::string Company;
  std::string Version;
  std::string FileName;
  std::string Description;

  const char* XmlTag() const override { return "PACKAGE"; }
  void Assign(const TBase& source) override;
  bool SameAs(const TBase& other) const override;
};

class TList_Packages : public TListOf<TPackage> {
 public:
  using TListOf::TListOf;
  const char* ListClassName() const override { return "TList_Packages"; }
  const char* XmlListTag() const override { return "PACKAGES"; }
};
