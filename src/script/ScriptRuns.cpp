/*
 * Runs scripts for the host's entry points: free text from the run-script window, verification and
 * dialog templates, template procedures, and start-up events. Each run declares its
 * TScriptRunObjects before its TScriptEngine2, registers the caller's items, lets BeginRun add
 * Model, Log, Scripting and the run's objects, and then loads the text and calls a procedure.
 * Templates are looked up across an ordered list of template sources with a language fallback, and
 * the outcome of each run comes back as a TScriptRunResult.
 */
#include "script/ScriptRuns.h"

#include <algorithm>
#include <filesystem>

#include "app/config/ListScriptLang.h"
#include "core/Template.h"
#include "core/model.h"
#include "core/tools.h"
#include "gen/Verify.h"
#include "script/Console.h"
#include "script/MsScriptEngine.h"
#include "script/ScriptObjects.h"
#include "script/ScriptingError.h"

// Decides by extension alone, in any letter case: "a.JS" gives JScript, while "a.txt" or a name
// without an extension gives an empty name.
std::string ScriptLanguageOfFile(const std::string& fileName) {
  const std::string extension = std::filesystem::path(fileName).extension().string();
  if (SameText(extension, ".js")) return "JScript";
  if (SameText(extension, ".vbs")) return "VBScript";
  return {};
}

// Returns false and leaves run untouched, Started included, when the engine did not initialize;
// otherwise the error handler is set before any item is added or any text loaded.
bool BeginRun(TScriptEngine2& engine, TScriptRunResult& run, TModel* model, TConsole& log,
              TScriptRunObjects& objects) {
  if (!engine.Initialized()) return false;
  run.Started = true;
  engine.OnError = [&run](TScriptEngine&, const std::string& source, int column, int line,
                          const std::string& description) {
    if (run.Failed) return;  // the first error is the one that stopped the run
    run.Failed = true;
    // Stored as line then column in TScriptErrorInfo order, although the handler receives the
    // column first.
    run.Error = {source, description, line, column};
  };
  // Model is added only when there is one; Log and Scripting always, and ahead of the run's
  // objects.
  if (model) engine.AddNamedItem("Model", model, false);
  engine.AddNamedItem("Log", &log, false);
  engine.AddNamedItem("Scripting", &engine, false);
  objects.Register(engine);
  return true;
}

namespace {

// Runs text in an engine the caller has set up; the run's named objects are registered
// here after the caller's.
TScriptRunResult Execute(TScriptEngine2& engine, TModel* model, const std::string& text,
                         const std::string& procedure, TConsole& log, TScriptRunObjects& objects) {
  TScriptRunResult run;
  if (!BeginRun(engine, run, model, log, objects)) return run;
  // After BeginRun, so a run whose engine failed to initialize does not queue the log.
  objects.ForgetAtEnd(&log);
  // A failed load skips the call and leaves run.Result as it was.
  if (engine.LoadScript(text)) engine.CallProcedure(procedure, run.Result);
  run.Aborted = engine.Aborted();
  return run;
}

// A null list falls back to a default list, built once and shared by later calls.
std::string LanguageName(const TListScriptLang* languages, int number) {
  if (languages) return languages->GetName(number);
  static const TListScriptLang builtIn;
  return builtIn.GetName(number);
}

}  // namespace

TScriptRunResult RunScriptText(TModel* model, const std::string& language, const std::string& text,
                               const std::string& procedure, TConsole& log) {
  TScriptRunObjects objects(TScriptRunKind::RunScriptWindow, model);
  TScriptEngine2 engine(language, nullptr, model);
  return Execute(engine, model, text, procedure, log, objects);
}

// Order: the model's own templates, its definition's user-database then database level, then
// userSystem, then system; null lists are skipped, and FindRunTemplate takes the first match in
// this order.
std::vector<const TTemplateList*> ScriptTemplateSources(const TModel* model,
                                                        const TTemplateList* userSystem,
                                                        const TTemplateList* system) {
  std::vector<const TTemplateList*> sources;
  if (model) {
    sources.push_back(&model->Templates);
    if (model->Definition) {
      for (const int level : {tlUserDatabase, tlDatabase})
        if (const TTemplateList* list = model->Definition->Templates(level))
          sources.push_back(list);
    }
  }
  for (const TTemplateList* list : {userSystem, system})
    if (list) sources.push_back(list);
  return sources;
}

// The language loop is outer, so a match in the requested language anywhere beats an "enu" one in
// an earlier source: asking for "deu" with the name as "enu" in the model and as "deu" in system
// returns system's. A blank language is skipped, so an empty languageWin starts with "enu".
// Disabled templates and those with Language 0 never match.
TTemplate* FindRunTemplate(const std::vector<const TTemplateList*>& sources,
                           const std::string& name, const std::string& languageWin) {
  for (const std::string& language :
       {languageWin, std::string("enu"), std::string(kAnyLanguageWin)}) {
    if (Trim(language).empty()) continue;
    for (const TTemplateList* list : sources)
      for (TTemplate* t : *list)
        if (t->Enabled && t->Language != 0 && SameText(t->Name, name) &&
            SameText(t->LanguageWin, language))
          return t;
  }
  return nullptr;
}

TScriptRunResult RunVerificationTemplate(TTemplate& script, TModel& model, TVerify& verify,
                                         TConsole& log, const TListScriptLang* languages) {
  TScriptRunObjects objects(TScriptRunKind::Dialog, &model);
  // Translations follow the template's own language.
  objects.Translator.CurrentLng = script.LanguageWin;
  TScriptEngine2 engine(LanguageName(languages, script.Language), &script, &model);
  engine.SetLanguages(languages);
  engine.AddNamedItem("Template", &script, false);
  engine.AddNamedItem("Verify", &verify, false);
  TScriptRunResult run;
  if (!BeginRun(engine, run, &model, log, objects)) return run;
  objects.ForgetAtEnd(&log);
  objects.ForgetAtEnd(&verify);
  // run.Failed is checked too, so an error reported through OnError while loading stops the run
  // even if LoadScript returned true. DefineVariables is optional (GetDispID gives -1 when it is
  // absent), and Main is skipped after a failure or an abort.
  if (engine.LoadScript(engine.ScriptText()) && !run.Failed) {
    if (engine.GetDispID("DefineVariables") != -1)
      engine.CallProcedure("DefineVariables", run.Result);
    if (!run.Failed && !engine.Aborted()) engine.CallProcedure("Main", run.Result);
  }
  run.Aborted = engine.Aborted();
  return run;
}

TScriptRunResult RunDialogTemplate(TTemplate& script, const std::string& procedure, TModel* model,
                                   TConsole& log, std::vector<TTemplateVariable>& variables,
                                   const TListScriptLang* languages) {
  TScriptRunObjects objects(TScriptRunKind::Dialog, model);
  objects.Translator.CurrentLng = script.LanguageWin;
  // The caller's variables go in as a copy and come back at the end, whatever the run's outcome.
  objects.Variables.Items = variables;
  TScriptEngine2 engine(LanguageName(languages, script.Language), &script, model);
  engine.SetLanguages(languages);
  engine.AddNamedItem("Template", &script, false);
  TScriptRunResult run = Execute(engine, model, engine.ScriptText(), procedure, log, objects);
  variables = objects.Variables.Items;
  return run;
}

// True when no verification template is found or its script counted no errors.
bool PreGenerationCheck(TModel& model, std::vector<std::string>& messages,
                        const std::vector<const TTemplateList*>& sources,
                        const std::string& languageWin, const TListScriptLang* languages,
                        bool expertMode) {
  TTemplate* script = FindRunTemplate(sources, kVerificationTemplate, languageWin);
  if (!script) return true;
  TVerify verify(model);
  verify.TakeOptions(model);
  verify.KeyWords = DefinitionKeyWords(model);
  verify.ExpertMode = expertMode;
  TConsole log;
  // Every line the script logs becomes a verification message, so it reaches messages.
  log.OnWriteLine = [&verify](const std::string& text) { verify.Messages.push_back(text); };
  // Errors of the script are not shown: what it counted so far decides.
  try {
    // The run result is discarded; only EScriptingError is swallowed, and any other exception
    // leaves this function.
    RunVerificationTemplate(*script, model, verify, log, languages);
  } catch (const EScriptingError&) {
  }
  messages.insert(messages.end(), verify.Messages.begin(), verify.Messages.end());
  return verify.CountErrors == 0;
}

TScriptRunResult RunTemplateProcedure(TTemplate& script, const std::string& procedure,
                                      TModel* model, TConsole& log,
                                      const TListScriptLang* languages) {
  TScriptRunObjects objects(TScriptRunKind::MenuCommand, model);
  TScriptEngine2 engine(LanguageName(languages, script.Language), &script, model);
  engine.SetLanguages(languages);
  engine.AddNamedItem("Template", &script, false);
  return Execute(engine, model, engine.ScriptText(), procedure, log, objects);
}

std::vector<std::pair<std::string, TScriptRunResult>> RunStartupEvents(
    const std::vector<const TTemplateList*>& sources, const std::string& languageWin, TConsole& log,
    const TListScriptLang* languages) {
  // Names are gathered once each in any letter case, keeping the first spelling met.
  // FindRunTemplate then looks each one up again with the language fallback and does not check
  // EventScriptType or MainScript, so it may return a different template of that name.
  std::vector<std::string> names;
  for (const TTemplateList* list : sources)
    for (const TTemplate* t : *list)
      if (t->EventScriptType == 1 && t->Language != 0 && t->Enabled && t->MainScript &&
          std::none_of(names.begin(), names.end(),
                       [t](const std::string& n) { return UpperCase(n) == UpperCase(t->Name); }))
        names.push_back(t->Name);
  std::vector<std::pair<std::string, TScriptRunResult>> runs;
  for (const std::string& name : names) {
    TTemplate* script = FindRunTemplate(sources, name, languageWin);
    // With no template of that name in any fallback language, the event is left out of the
    // results.
    if (!script) continue;
    try {
      // Start-up events run without a model and always call Main.
      runs.emplace_back(name, RunTemplateProcedure(*script, "Main", nullptr, log, languages));
    } catch (const EScriptingError& e) {
      // A missing "Main" ends this event only.
      TScriptRunResult missing;
      // An exception counts as a started run that failed, with its message as the description, so
      // the remaining events still run.
      missing.Started = missing.Failed = true;
      missing.Error.Description = e.what();
      runs.emplace_back(name, missing);
    }
  }
  return runs;
}
