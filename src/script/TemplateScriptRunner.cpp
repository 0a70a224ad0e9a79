/*
 * Runs one script macro of the template engine. It builds a fresh TScriptEngine2 for the run's
 * language and script template, registers the model, the template, the log, the engine itself and
 * the run objects, then runs the procedure. The first error reported through OnError is kept and
 * raised as ECalcError after the run, as are scripting exceptions. A user abort becomes
 * EGeneratorStop instead. Language names come from the configured list or from a built-in one.
 */
#include "script/TemplateScriptRunner.h"

#include <optional>

#include "app/config/ListScriptLang.h"
#include "core/Template.h"
#include "gen/CalcError.h"
#include "gen/Sablona.h"
#include "gen/gener2.h"
#include "platform/Format.h"
#include "script/MsScriptEngine.h"
#include "script/ScriptObjects.h"
#include "script/ScriptingError.h"

std::string TTemplateScriptRunner::LanguageName(int languageNumber) const {
  // Without a configured list, a function-local static list answers, built once on first use.
  if (m_Languages) return m_Languages->GetName(languageNumber);
  static const TListScriptLang builtIn;
  return builtIn.GetName(languageNumber);
}

bool TTemplateScriptRunner::Supports(const std::string& language) const {
  return IsScriptLanguageServed(language);
}

Variant TTemplateScriptRunner::Run(TGenerator& generator, const TScriptRun& run) {
  // run.Template may be null; then no "Template" item is registered below.
  auto* script = const_cast<TTemplate*>(run.Template);
  TScriptRunObjects objects(TScriptRunKind::TemplateEngine, &generator.Model());
  TScriptEngine2 engine(run.Language, script, &generator.Model());
  // A language the engine cannot host ends the macro with an ECalcError naming that language.
  if (!engine.Initialized())
    throw ECalcError(Format(TScriptEngine::kMsgNotSupported, run.Language));
  engine.SetLanguages(m_Languages);
  engine.SetTemplateSource(&generator.TemplateSource());
  std::optional<std::string> failure;
  engine.OnError = [&failure](TScriptEngine&, const std::string& source, int column, int line,
                              const std::string& description) {
    // Only the first reported error is kept; later reports are dropped.
    if (failure) return;
    failure = Format("Source: %s\r\n", source) + Format("Description: %s\r\n", description) +
              Format("Line %d", line + 1) + "\r\n" + Format("Column %d", column + 1);
  };
  engine.AddNamedItem("Model", &generator.Model(), false);
  if (script) engine.AddNamedItem("Template", script, false);
  engine.AddNamedItem("Log", &Log, false);
  engine.AddNamedItem("Scripting", &engine, false);
  objects.Register(engine);
  objects.ForgetAtEnd(&Log);

  Variant result;
  try {
    // Without arguments, ExecuteText runs the script text together with the procedure. With
    // arguments, the script is loaded first and the procedure is called only when LoadScript
    // answers true; otherwise result stays empty.
    if (!run.HasArguments) {
      engine.ExecuteText(engine.ScriptText(), run.Procedure, result);
    } else if (engine.LoadScript(engine.ScriptText())) {
      DispParams args = MakeArgs(run.Arguments);
      engine.CallProcedureWithArgs(run.Procedure, DISPATCH_METHOD, result, args);
    }
  } catch (const EScriptingError& e) {
    // Engine exceptions are rethrown as ECalcError with the same text, so the generator sees one
    // error type.
    throw ECalcError(e.what());
  }
  // The user's stop ends the generation silently, as the stop before a macro does.
  if (engine.Aborted()) throw EGeneratorStop(EGeneratorStop::TReason::UserAbort);
  // The abort check comes first, so a stopped run ends with EGeneratorStop even when an error was
  // also recorded.
  if (failure) throw ECalcError(*failure);
  return result;
}
