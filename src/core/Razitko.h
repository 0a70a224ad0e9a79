#pragma once
// The title stamp of a model: project and model name, author, company, version, dates
// and description. The model owns one; its placements in diagrams are TRazitko_item.

#include "core/Base.h"
#include "core/Dates.h"
#include "core/fields/DescribedKind.h"
#include "core/tools.h"

class TRazitko : public TDescribed<TRazitko, TBase2> {
 public:
  using TDescribed::TDescribed;

  std::string ProjectName;
  std::string ModelName;
  std::string Author;
  std::string Company;
  std::string Version;
  TDateTime Created = 0;
  TDateTime Modified = 0;
  TStrings Description;
  TStrings Storage;

  const char* XmlTag() const override { return "TITLESTAMP"; }
  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TRazitko>& Fields();
};
