#include "script/ScriptRuns.h"

#include <filesystem>

#include "core/model.h"
#include "core/tools.h"
#include "script/Console.h"
#include "script/MsScriptEngine.h"

std::string ScriptLanguageOfFile(const std::string& fileName) {
  const std::string extension = std::filesystem::path(fileName).extension().string();
  if (SameText(extension, ".js")) return "JScript";
  if (SameText(extension, ".vbs")) return "VBScript";
  return {};
}

TScriptRunResult RunScriptText(TModel* model, const std::string& language, const std::string& text,
                               const std::string& procedure, TConsole& log) {
  TScriptRunResult run;
  TScriptEngine2 engine(language, nullptr, model);
  if (!engine.Initialized()) return run;
  run.Started = true;
  engine.OnError = [&run](TScriptEngine&, const std::string& source, int column, int line,
                          const std::string& description) {
    if (run.Failed) return;  // the first error is the one that stopped the run
    run.Failed = true;
    run.Error = {source, description, line, column};
  };
  if (model) engine.AddNamedItem("Model", model, false);
  engine.AddNamedItem("Log", &log, false);
  engine.AddNamedItem("Scripting", &engine, false);
  if (engine.LoadScript(text)) engine.CallProcedure(procedure, run.Result);
  run.Aborted = engine.Aborted();
  return run;
}
