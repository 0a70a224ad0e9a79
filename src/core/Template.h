#pragma once
// A named template text (generator template, script or report) of a model, a database
// definition, a user definition or the system.

#include <cstdint>
#include <string>

#include "core/Base.h"
#include "core/Dates.h"
#include "core/fields/DescribedKind.h"
#include "core/tools.h"

// Template levels, also the names used in error traces.
constexpr std::uint8_t tlSystem = 0;
constexpr std::uint8_t tlUserSystem = 1;
constexpr std::uint8_t tlDatabase = 2;
constexpr std::uint8_t tlUserDatabase = 3;
constexpr std::uint8_t tlModel = 4;
constexpr std::uint8_t tlEntity = 5;
constexpr std::uint8_t tlError = 6;

// Script categories.
constexpr std::uint8_t scDefault = 0;
constexpr std::uint8_t scGlobal = 1;
constexpr std::uint8_t scDatabase = 2;
constexpr std::uint8_t scHtmlReports = 3;
constexpr std::uint8_t scRtfReports = 4;
constexpr std::uint8_t scEvents = 5;
constexpr std::uint8_t scReverseEngineering = 6;
constexpr std::uint8_t scModelVerification = 7;
constexpr std::uint8_t scCompareHtmlReports = 8;
constexpr std::uint8_t scCompareRtfReports = 9;
constexpr std::uint8_t scImports = 10;

// The language version meaning "any language".
inline constexpr const char* kAnyLanguageWin = "---";

// "System templates" ... "Error"; an empty text for a value out of range.
std::string TemplateLevelName(int level);
// "Default" ... "Imports"; an empty text for a value out of range.
std::string ScriptCategoryName(int category);

class TTemplate : public TDescribed<TTemplate, TBase2> {
 public:
  using TDescribed::TDescribed;

  std::string Caption;
  // GUID text of the package the template came with; empty for none.
  std::string PackageGUID;
  bool Enabled = true;
  std::uint8_t Level = tlSystem;
  // The owning entity's ID for entity templates.
  std::int32_t IdParent = 0;
  // The template text, one line an item.
  TStrings Value;
  // 0 for a generator template, else the number of a script language.
  std::int32_t Language = 0;
  // Language version of the template's texts; "---" for any.
  std::string LanguageWin = kAnyLanguageWin;
  std::uint8_t Category = scDefault;
  bool MainScript = false;
  std::uint8_t EventScriptType = 0;
  std::string Description;
  std::string Author;
  std::string Company;
  std::string Version;
  TDateTime Created = 0;
  TDateTime Modified = 0;

  const char* XmlTag() const override { return "TEMPLATE"; }
  std::string GetInterfaceName() const override { return "ITemplate"; }
  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TTemplate>& Fields();

 protected:
  void DefineMembers() override;
};
