// The commands that run users' scripts against a model.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/config/ModelStorage.h"
#include "app/config/glob.h"
#include "cli/CliApp.h"
#include "cli/CliCommon.h"
#include "core/model.h"
#include "core/tools.h"
#include "script/Console.h"
#include "script/ScriptRuns.h"

namespace fs = std::filesystem;

namespace {

std::string ReadScriptFile(const std::string& fileName) {
  std::error_code ec;
  if (!fs::exists(fileName, ec)) throw EFailure("script file not found: " + fileName);
  if (fs::is_directory(fileName, ec)) throw EFailure("not a script file but a folder: " + fileName);
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw EFailure("cannot read the script file: " + fileName);
  std::ostringstream text;
  text << in.rdbuf();
  return EnsureUtf8(text.str());
}

// The console of the run-script window on stdout: Writeln ends the line it writes,
// Write continues the current one. SaveToFile writes what was logged since the last
// Clear. openLine: the last line written has no end yet.
void WireConsole(TConsole& log, std::ostream& out, std::string& kept, bool& openLine) {
  log.OnWriteText = [&out, &kept, &openLine](const std::string& text) {
    out << text;
    out.flush();
    kept += text;
    if (!text.empty()) openLine = true;
  };
  log.OnWriteLine = [&out, &kept, &openLine](const std::string& text) {
    out << text << "\n";
    out.flush();
    kept += text + "\n";
    openLine = false;
  };
  log.OnClear = [&kept] { kept.clear(); };
  log.OnSaveToFile = [&kept](const std::string& fileName) {
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    file << kept;
    if (!file) throw KVAO_Exception("Cannot write file \"%s\"", fileName);
  };
}

// Saves the model over its own file through the atomic save, without a backup, printing
// nothing (stdout carries only the log).
void SaveInPlace(TGlobal& global, TModel& model, const std::string& fileName) {
  model.BackupFiles = false;
  if (!SaveModel(model, fileName, global)) throw EFailure("the model was not saved: " + fileName);
}

int RunRunScript(TCliContext& ctx) {
  const std::string& modelFile = ctx.Positional[0];
  const std::string& scriptFile = ctx.Positional[1];
  const std::string language = ScriptLanguageOfFile(scriptFile);
  if (language.empty())
    throw EUsage("cannot tell the language of " + scriptFile + " (.js JScript, .vbs VBScript)");
  const std::string procedure = Trim(ctx.Options.Value("--procedure").value_or("Main"));
  if (procedure.empty()) throw EUsage("--procedure needs a name");
  const bool save = ctx.Options.Has("--save");
  if (save) CheckOutputFile(modelFile, true, true);
  const std::string text = ReadScriptFile(scriptFile);
  auto global = OpenGlobal(ctx.Common);
  auto model = OpenModelFile(*global, modelFile, false);

  TConsole log;
  std::string kept;
  bool openLine = false;
  WireConsole(log, ctx.Out, kept, openLine);
  // The last line the log began is ended whatever the outcome.
  struct TEndLine {
    std::ostream& Out;
    bool& Open;
    ~TEndLine() {
      if (Open) Out << "\n";
    }
  } endLine{ctx.Out, openLine};
  const TScriptRunResult run = RunScriptText(model.get(), language, text, procedure, log);
  if (!run.Started) throw EFailure("the script was not run");
  if (run.Aborted) throw EFailure("the script was stopped");
  if (run.Failed) {
    // GNU style: lines and columns counted from 1.
    ctx.Err << scriptFile << ":" << run.Error.Line + 1 << ":" << run.Error.Column + 1 << ": "
            << run.Error.Description << "\n";
    return kExitFailure;
  }
  if (save) SaveInPlace(*global, *model, modelFile);
  return kExitOk;
}

}  // namespace

void AddScriptCommands(std::map<std::string, TCommand>& commands) {
  commands["run-script"] = {
      "run a script file against a model",
      "veltrand-cli run-script MODEL FILE [--procedure NAME] [--save] [common options]\n"
      "\n"
      "Runs FILE against MODEL as the run-script window does: its top-level code, then\n"
      "the procedure (Main by default). The script sees the model as \"Model\", the log\n"
      "as \"Log\" and itself as \"Scripting\". The language follows the extension: .js\n"
      "JScript, .vbs VBScript. The log goes to stdout and nothing else does; a script\n"
      "error goes to stderr as FILE:LINE:COLUMN: message, with exit status 1.\n"
      "\n"
      "  --procedure NAME   the procedure to call after the top-level code\n"
      "  --save             write the changed model back to MODEL (without it the\n"
      "                     model file is left untouched)\n",
      {{"--procedure", nullptr, true}, {"--save", nullptr, false}},
      2,
      2,
      RunRunScript};
}
