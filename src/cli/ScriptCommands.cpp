// The commands that run users' scripts against a model.
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/config/ModelStorage.h"
#include "app/config/glob.h"
#include "cli/CliApp.h"
#include "cli/CliCommon.h"
#include "cli/ScriptExportImage.h"
#include "core/Template.h"
#include "core/model.h"
#include "core/tools.h"
#include "dbdef/CustomListSady.h"
#include "dbdef/ListSady.h"
#include "gen/Verify.h"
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

// The log of a run on stdout; the last line it began is ended when the run is over.
class TStdoutLog {
 public:
  explicit TStdoutLog(std::ostream& out) : m_Out(out) { WireConsole(Log, out, m_Kept, m_OpenLine); }
  ~TStdoutLog() {
    if (m_OpenLine) m_Out << "\n";
  }
  TConsole Log;

 private:
  std::ostream& m_Out;
  std::string m_Kept;
  bool m_OpenLine = false;
};

// The outcome of a run as the exit status; a script error on stderr in GNU style (lines
// and columns counted from 1) under the name of the script.
int Outcome(const TScriptRunResult& run, const std::string& scriptName, std::ostream& err) {
  if (!run.Started) throw EFailure("the script was not run");
  if (run.Aborted) throw EFailure("the script was stopped");
  if (!run.Failed) return kExitOk;
  // An error in another template the script called is placed in that template.
  std::string where = scriptName;
  const std::string marker = "\r\nTemplate ";
  if (const std::size_t at = run.Error.Source.rfind(marker); at != std::string::npos)
    where = run.Error.Source.substr(at + marker.size());
  err << where << ":" << run.Error.Line + 1 << ":" << run.Error.Column + 1 << ": "
      << run.Error.Description << "\n";
  return kExitFailure;
}

std::string ProcedureOption(const TCliContext& ctx) {
  const std::string procedure = Trim(ctx.Options.Value("--procedure").value_or("Main"));
  if (procedure.empty()) throw EUsage("--procedure needs a name");
  return procedure;
}

// Ends the process when the script runs too long. The script engine cannot be interrupted
// while it runs no host call, so the limit is kept by the process: the signal handler
// says so on stderr and exits without touching the model.
extern "C" void ScriptTimeLimitReached(int) {
  static const char kMessage[] =
      "veltrand-cli: error: the script ran longer than --timeout allows\n";
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  ::_exit(kExitFailure);
}

void SetTimeLimit(const TCliContext& ctx) {
  const std::optional<std::string> value = ctx.Options.Value("--timeout");
  if (!value) return;
  const std::string text = Trim(*value);
  if (text.empty() || text.size() > 6 ||
      text.find_first_not_of("0123456789") != std::string::npos || std::stoi(text) == 0)
    throw EUsage("--timeout takes a number of seconds from 1 to 999999, not \"" + *value + "\"");
  std::signal(SIGALRM, ScriptTimeLimitReached);
  ::alarm(static_cast<unsigned>(std::stoi(text)));
}

int RunRunScript(TCliContext& ctx) {
  const std::string& modelFile = ctx.Positional[0];
  const std::string& scriptFile = ctx.Positional[1];
  const std::string language = ScriptLanguageOfFile(scriptFile);
  if (language.empty())
    throw EUsage("cannot tell the language of " + scriptFile + " (.js JScript, .vbs VBScript)");
  const std::string procedure = ProcedureOption(ctx);
  const bool save = ctx.Options.Has("--save");
  if (save) CheckOutputFile(modelFile, true, true);
  const std::string text = ReadScriptFile(scriptFile);
  auto global = OpenGlobal(ctx.Common);
  auto model = OpenModelFile(*global, modelFile, false);
  TScriptExportImage exportImage(*global);

  SetTimeLimit(ctx);
  int status = kExitOk;
  {
    TStdoutLog out(ctx.Out);
    status = Outcome(RunScriptText(model.get(), language, text, procedure, out.Log), scriptFile,
                     ctx.Err);
  }
  ::alarm(0);  // the run is over: the save is not cut short
  if (status == kExitOk && save) SaveInPlace(*global, *model, modelFile);
  return status;
}

int RunRunTemplate(TCliContext& ctx) {
  const std::string& modelFile = ctx.Positional[0];
  const std::string& name = ctx.Positional[1];
  const std::string procedure = ProcedureOption(ctx);
  auto global = OpenGlobal(ctx.Common);
  auto model = OpenModelFile(*global, modelFile, false);
  const auto sources =
      ScriptTemplateSources(model.get(), &global->UserDefinitions().SystemTemplates,
                            &global->Definitions().SystemTemplates);
  TTemplate* script = FindRunTemplate(sources, name, global->Config().DefaultLanguage());
  if (!script) throw EFailure("no script template \"" + name + "\" in the model or its definition");
  TScriptExportImage exportImage(*global);
  TStdoutLog out(ctx.Out);
  return Outcome(
      RunTemplateProcedure(*script, procedure, model.get(), out.Log, &global->ScriptLanguages()),
      script->Name, ctx.Err);
}

// Runs the model's verification template with the collector as "Verify"; each line the
// collector receives goes to stdout. Warnings and hints are shown only when asked for, so
// the output does not depend on the options the verification dialog last stored.
int RunVerify(TCliContext& ctx) {
  const std::string& modelFile = ctx.Positional[0];
  const std::string name = Trim(ctx.Options.Value("--template").value_or(kVerificationTemplate));
  if (name.empty()) throw EUsage("--template needs a name");
  auto global = OpenGlobal(ctx.Common);
  auto model = OpenModelFile(*global, modelFile, false);
  const auto sources =
      ScriptTemplateSources(model.get(), &global->UserDefinitions().SystemTemplates,
                            &global->Definitions().SystemTemplates);
  TTemplate* script = FindRunTemplate(sources, name, global->Config().DefaultLanguage());
  if (!script) throw EFailure("no script template \"" + name + "\" in the model or its definition");

  TScriptExportImage exportImage(*global);
  TVerify verify(*model);
  verify.TakeOptions(*model);
  verify.ShowWarnings = ctx.Options.Has("--warnings");
  verify.ShowHints = ctx.Options.Has("--hints");
  verify.KeyWords = DefinitionKeyWords(*model);
  verify.ExpertMode = global->Config().ExpertsOnly();
  verify.OnOutput = [&ctx](const std::string& line) {
    ctx.Out << line << "\n";
    ctx.Out.flush();
  };
  // The script's own log goes to stderr: stdout carries the verification lines alone.
  TConsole log;
  log.OnWriteLine = [&ctx](const std::string& text) {
    ctx.Err << "veltrand-cli: script: " << text << "\n";
  };
  log.OnWriteText = log.OnWriteLine;
  const int status =
      Outcome(RunVerificationTemplate(*script, *model, verify, log, &global->ScriptLanguages()),
              script->Name, ctx.Err);
  if (status != kExitOk) return status;
  return verify.CountErrors == 0 ? kExitOk : kExitFailure;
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
      "                     model file is left untouched)\n"
      "  --timeout SECONDS  end the run (exit status 1, model untouched) when the\n"
      "                     script runs longer; a script loop that calls nothing of\n"
      "                     the host cannot be stopped otherwise\n",
      {{"--procedure", nullptr, true}, {"--save", nullptr, false}, {"--timeout", nullptr, true}},
      2,
      2,
      RunRunScript};
  commands["run-template"] = {
      "run a procedure of a script template against a model",
      "veltrand-cli run-template MODEL NAME [--procedure NAME] [common options]\n"
      "\n"
      "Runs the script template NAME of the model or of its database definition (the\n"
      "model's own first, then the user definition's, the definition's, the user system\n"
      "and the system templates) as a menu command does: its top-level code, then the\n"
      "procedure (Main by default), with \"Template\", \"Model\", \"Log\" and\n"
      "\"Scripting\". The log goes to stdout; a script error goes to stderr as\n"
      "NAME:LINE:COLUMN: message, with exit status 1. The model file is not written.\n"
      "\n"
      "  --procedure NAME   the procedure to call after the top-level code\n",
      {{"--procedure", nullptr, true}},
      2,
      2,
      RunRunTemplate};
  commands["verify"] = {
      "verify a model before its script is generated",
      "veltrand-cli verify MODEL [--warnings] [--hints] [--template NAME] [common options]\n"
      "\n"
      "Runs the model's \"Verification\" script template (or the one named) as the\n"
      "verification dialog does, with the collector as \"Verify\", and prints each line\n"
      "the collector receives on stdout. The other verification options are those the\n"
      "model stores. Exit status 0 without errors, 1 with errors (warnings alone do not\n"
      "fail) or when the script fails (its error on stderr).\n"
      "\n"
      "  --warnings         report warnings too\n"
      "  --hints            report hints too\n"
      "  --template NAME    the script template to run\n",
      {{"--warnings", nullptr, false}, {"--hints", nullptr, false}, {"--template", nullptr, true}},
      1,
      1,
      RunVerify};
}
