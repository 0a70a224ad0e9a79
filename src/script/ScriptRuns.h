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
#include <utility>
#include <vector>

#include "core/lists.h"
#include "script/ScriptLanguage.h"

class TConsole;
class TModel;
class TListScriptLang;
class TVerify;
class TScriptEngine2;
class TScriptRunObjects;
struct TTemplateVariable;

// The script template the generation run verifies the model with.
inline constexpr const char* kVerificationTemplate = "Verification";

struct TScriptRunResult {
  bool Started = false;  // an engine serves the language
  bool Failed = false;   // a script error; Error says where
  bool Aborted = false;  // stopped at the user's request
  TScriptErrorInfo Error;
  Variant Result;  // the procedure's value
};

// Starts a run in an engine the caller has filled with objects of its own: the run's first
// error is kept in run, and "Model" (when given), "Log", "Scripting" and the run's objects
// are registered. False, with run not started, when no engine serves the language.
bool BeginRun(TScriptEngine2& engine, TScriptRunResult& run, TModel* model, TConsole& log,
              TScriptRunObjects& objects);

// ".js" JScript, ".vbs" VBScript (letter case ignored); empty for any other extension.
std::string ScriptLanguageOfFile(const std::string& fileName);

// Runs the text with "Model" (when given), "Log", "Scripting" and the utility objects of
// the run-script window registered (see ScriptObjects.h). A script
// error is captured in the result, never shown; a language no engine serves shows the
// host's message. EScriptingError when the text has no such procedure.
TScriptRunResult RunScriptText(TModel* model, const std::string& language, const std::string& text,
                               const std::string& procedure, TConsole& log);

// The template lists a template procedure run searches, in order: with a model, its own
// templates and its definition's (the user definition's, then the definition's own); then
// the two global lists (user system templates, system templates). Missing lists are left
// out.
std::vector<const TTemplateList*> ScriptTemplateSources(const TModel* model,
                                                        const TTemplateList* userSystem,
                                                        const TTemplateList* system);

// The enabled script template (language set) of a name among the sources, in the language
// version given, else "enu", else "---"; none when there is none.
TTemplate* FindRunTemplate(const std::vector<const TTemplateList*>& sources,
                           const std::string& name, const std::string& languageWin);

// The template procedure run of menu commands and start-up events: an engine for the
// template's language with "Template", "Model" (when given), "Log", "Scripting" and the
// utility objects of menu commands, the template's text executed with the procedure. Errors as
// RunScriptText.
TScriptRunResult RunTemplateProcedure(TTemplate& script, const std::string& procedure,
                                      TModel* model, TConsole& log,
                                      const TListScriptLang* languages = nullptr);

// A verification run: an engine for the template's language with "Template", "Verify",
// "Model", "Log", "Scripting" and the utility objects of the script-run dialogs (the
// translator's language is the template's); the template's text executed, then its procedure
// "DefineVariables" when it has one and "Main". Errors as RunScriptText.
TScriptRunResult RunVerificationTemplate(TTemplate& script, TModel& model, TVerify& verify,
                                         TConsole& log, const TListScriptLang* languages = nullptr);

// A run of a script-run dialog: an engine for the template's language with "Template",
// "Model" (when given), "Log", "Scripting" and the utility objects of the script-run dialogs
// (the translator's language is the template's; "Variables" holds variables), the template's
// text executed, then the procedure. Afterwards variables holds what the run left in
// "Variables" (the definitions a "DefineVariables" run made). Errors as RunScriptText.
TScriptRunResult RunDialogTemplate(TTemplate& script, const std::string& procedure, TModel* model,
                                   TConsole& log, std::vector<TTemplateVariable>& variables,
                                   const TListScriptLang* languages = nullptr);

// The check before generating: the script template "Verification" among the sources run
// with a collector that takes the model's options, the definition's key words and the
// expert mode. Its lines are appended to the messages; errors inside the script are
// swallowed. True when it counted no error, and when there is no such template.
bool PreGenerationCheck(TModel& model, std::vector<std::string>& messages,
                        const std::vector<const TTemplateList*>& sources,
                        const std::string& languageWin, const TListScriptLang* languages,
                        bool expertMode);

// The start-up event scripts: every distinct name (letter case ignored) among the enabled
// main-script templates of event type 1 with a script language is run with "Main" and no
// model, in the order the sources list them. Each name with the outcome of its run.
std::vector<std::pair<std::string, TScriptRunResult>> RunStartupEvents(
    const std::vector<const TTemplateList*>& sources, const std::string& languageWin, TConsole& log,
    const TListScriptLang* languages = nullptr);
