#pragma once
// The link of the template engine to the scripting host: the script macros (SCRIPT,
// VBSCRIPT, JSCRIPT, SCRIPTLANG, SCRIPTPROC) find their script template and hand the run
// to an IScriptRunner. Without a runner every language is unsupported.

#include <string>
#include <vector>

#include "script/kvao/Variant.h"

class TGenerator;
class TTemplate;

struct TScriptRun {
  const TTemplate* Template = nullptr;  // the script template found
  std::string Language;                 // the language name ("VbScript", "JScript", ...)
  std::string Procedure;                // "Main" unless SCRIPTPROC names another
  // SCRIPTPROC's further arguments, converted; without them the runner executes the
  // template text and calls the procedure with no arguments.
  std::vector<Variant> Arguments;
  bool HasArguments = false;
};

class IScriptRunner {
 public:
  virtual ~IScriptRunner() = default;
  // The language name of a template's language number (the script language list);
  // empty for an unknown number.
  virtual std::string LanguageName(int languageNumber) const = 0;
  // True when an engine serves the language.
  virtual bool Supports(const std::string& language) const = 0;
  // Runs the procedure; the result, when neither empty nor null, is inserted as text.
  // Failures are raised as ECalcError.
  virtual Variant Run(TGenerator& generator, const TScriptRun& run) = 0;
};
