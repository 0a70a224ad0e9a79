#pragma once
// TSysUtils: the "SysUtils" of script runs (interface "ISysUtils"), registered with global
// members so that scripts call its string and date functions and its dialogs without a
// prefix. The dialogs go through the user interaction; ExecuteScript through the host's
// hook (the GUI's "Execute script" dialog).
//
//   TSysUtils sys;
//   engine.AddNamedItem("SysUtils", &sys, true);   // then: Trim(" a "), Alert("done")

#include <functional>
#include <string>

#include "core/Dates.h"
#include "script/kvao/KVAO.h"

// The date-time as a format pattern says: d dd ddd dddd (day, weekday), m mm mmm mmmm
// (month; minutes right after an hour), yy yyyy, h hh, n nn, s ss, z zzz, am/pm, a/p,
// c (short date and time), ddddd (short date), t tt (short time); quoted texts as they are.
std::string FormatDateTimeText(const std::string& pattern, TDateTime value);

class TSysUtils : public TKVAO2 {
 public:
  static constexpr const char* kApplicationName = "Veltrand";

  // Opens the modal "Execute script" dialog: (caption, template, procedure, width, height);
  // empty texts and zero sizes keep the dialog's own. Without a hook the call fails.
  using TExecuteScript =
      std::function<void(const std::string& caption, const std::string& templateName,
                         const std::string& procedure, int width, int height)>;
  TExecuteScript OnExecuteScript;

  // The functions scripts call, for callers inside the program.
  static std::string Copy(const std::string& s, int index, int count);
  static std::string Delete(const std::string& s, int index, int count);
  static std::string Insert(const std::string& what, const std::string& s, int index);
  static bool UserVarToBool(const std::string& text);
  static std::string TxtToHtml(const std::string& text);
  static std::string RemoveCRLF(const std::string& text);

  std::string GetInterfaceName() const override { return "ISysUtils"; }

 protected:
  void DefineMembers() override;

 private:
  void ExecuteScript(const TKvaoCall& call);
};
