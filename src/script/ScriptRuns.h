#pragma once
// Runs of scripts against a model, as the run-script window makes them: a template-less
// engine for the chosen language with the run's named objects, the text executed (its
// top-level code first), then one procedure.
//
//   TConsole log;
//   log.OnWriteLine = ...;
//   TScriptRunResult r = RunScriptText(&model, "JScript", text, "Main", log);
//   if (r.Failed) report(r.Error.Line + 1, r.Error.Description);

#include <string>

#include "script/ScriptLanguage.h"

class TConsole;
class TModel;

struct TScriptRunResult {
  bool Started = false;  // an engine serves the language
  bool Failed = false;   // a script error; Error says where
  bool Aborted = false;  // stopped at the user's request
  TScriptErrorInfo Error;
  Variant Result;  // the procedure's value
};

// ".js" JScript, ".vbs" VBScript (letter case ignored); empty for any other extension.
std::string ScriptLanguageOfFile(const std::string& fileName);

// Runs the text with "Model" (when given), "Log" and "Scripting" registered. A script
// error is captured in the result, never shown; a language no engine serves shows the
// host's message. EScriptingError when the text has no such procedure.
TScriptRunResult RunScriptText(TModel* model, const std::string& language, const std::string& text,
                               const std::string& procedure, TConsole& log);
