#pragma once
// The generation run: the SQL script of a model, produced by expanding
// "template(createdatabase)" and written to a file. The generation dialog fills the
// options; everything else happens here.
//
//   TGenerationRun run(model, &pane);
//   run.Options = GenerationOptionsFromModel(model);   // the model's generation defaults
//   run.Options.FileName = "create.sql";               // relative: the model's folder
//   TGenerationResult r = run.Run();                   // r.Outcome == TGenerationOutcome::Saved

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/tools.h"
#include "gen/ContextVariables.h"
#include "gen/TemplateSource.h"
#include "gen/gener2.h"

class TModel;

// Where the messages of a run go (the dialog's message pane).
class IMessagePane {
 public:
  virtual ~IMessagePane() = default;
  // Appends text without a line break.
  virtual void Write(const std::string& text) = 0;
  // Appends text and ends the line.
  virtual void WriteLn(const std::string& text) = 0;
  virtual void Clear() = 0;
};

// A message pane that keeps its text; lines end with CR LF.
class TTextMessagePane : public IMessagePane {
 public:
  void Write(const std::string& text) override { Text += text; }
  void WriteLn(const std::string& text) override { Text += text + "\r\n"; }
  void Clear() override { Text.clear(); }
  std::string Text;
};

// The generator's log (the script object "Log"): writes into a message pane, when there
// is one. A SHOWMESSAGE line also lets pending user input run, which is when a Stop
// button can act.
class TGenerationLog {
 public:
  explicit TGenerationLog(IMessagePane* pane = nullptr) : m_Pane(pane) {}
  void SetPane(IMessagePane* pane) { m_Pane = pane; }
  void Write(const std::string& text);
  void WriteLn(const std::string& text);
  void Clear();
  // A line of SHOWMESSAGE: WriteLn, then pending input runs.
  void ShowMessage(const std::string& text);

 private:
  IMessagePane* m_Pane;
};

// The letter case of the generated text.
enum class TCaseConversion { Preserve, Upper, Lower };

// Everything the generation dialog sets.
struct TGenerationOptions {
  TGenerationSwitches Switches;
  TIntegrityChoices Integrity;
  TCaseConversion Case = TCaseConversion::Preserve;
  // Verify the model before generating ("Check Script").
  bool CheckScript = false;
  // The output file; a relative name lands in the model file's folder.
  std::string FileName;
  // The IDs of the entities checked for generation.
  std::unordered_set<std::int32_t> CheckedEntities;
  // Folders besides the model's and the output file's whose files templates may read and
  // write (the definition folders and those the user allows; see
  // TGenerator::AllowFileAccess).
  std::vector<std::string> FileAccessFolders;
};

// The dialog's opening state: switches and integrity choices from the model's generation
// defaults (switches the model does not keep follow their nearest kept one: drop of
// user-defined triggers with drop trigger, drop procedure and drop view with procedures
// and views; role and permission switches start off), case preserved, the model's script
// file name, every entity checked; options the database cannot serve are cleared.
TGenerationOptions GenerationOptionsFromModel(TModel& model);
// Clears each switch and integrity choice whose capability switch of the model's database
// is off (a disabled option is also cleared).
void ClearUnsupportedOptions(TGenerationOptions& options, TModel& model);
// True when the capability that enables an option is on; the option is named by its
// variable (LDOMAINGENER, LPARUPDRESTDEKL, ...). Options without a capability: true.
bool GenerationOptionEnabled(TModel& model, const std::string& variable);
// Switches on every switch and declarative integrity choice that the model's database
// supports (the others are cleared).
void SwitchOnAllSupportedOptions(TGenerationOptions& options, TModel& model);
// Sets one switch or integrity choice by its variable (LDROPTABLEGENER, LPARDELCASCDEKL,
// ...; any letter case). False when no option has that variable.
bool SetGenerationOption(TGenerationOptions& options, const std::string& variable, bool on);
// The value of one switch or integrity choice by its variable; none when no option has it.
std::optional<bool> GenerationOption(const TGenerationOptions& options,
                                     const std::string& variable);
// True when any switch is on (the integrity choices alone generate nothing).
bool AnyGenerationSwitchOn(const TGenerationOptions& options);
// The variables of all options, in the dialog's order.
std::vector<std::string> GenerationOptionNames();
// "Default": the options become the model's generation defaults.
void StoreGenerationDefaults(const TGenerationOptions& options, TModel& model);

// Text steps of the run, over lines without their line ends.
// Drops a blank line (empty or only blanks) that follows maxRun blank lines, except
// among the first `untouched` lines: (lines, 3, 2) for a script, (lines, 2, 1) for a preview.
TStrings CutBlankLines(const TStrings& lines, std::size_t untouched, std::size_t maxRun);
std::string ConvertCase(const std::string& text, TCaseConversion conversion);
// Writes the lines, each ended by CR LF, to a temporary file in the target's folder and
// renames it over the target only when complete. Raises EVeltrandError with a message
// for the user when the file cannot be written; the target is then left as it was.
void SaveScriptLines(const std::string& fileName, const TStrings& lines);

enum class TGenerationOutcome {
  Saved,     // the script was written
  Declined,  // verification found errors and the user chose not to generate
  Stopped,   // the user aborted, or a silent stop of the template engine
  Failed,    // a template error; nothing written
  NotSaved,  // saving failed and no other file name was chosen
};

struct TGenerationResult {
  TGenerationOutcome Outcome = TGenerationOutcome::Failed;
  // The file written (absolute when the name was resolved against the model's folder).
  std::string FileName;
  // Why nothing was written (Failed: the template error; NotSaved: the last save error).
  // The run shows nothing itself: the caller tells the user.
  std::string ErrorMessage;
  double ElapsedSeconds = 0;
  // The elapsed time as time text ("00:00:01").
  std::string ElapsedText;
  // The lines written.
  TStrings Lines;
};

class TGenerationRun {
 public:
  static constexpr const char* kMsgGenerateAnyway = "Project contains errors. Generate anyway ?";
  static constexpr const char* kCreateDatabase = "template(createdatabase)";
  // The first line of the error of a model that fails the checks before generating.
  static constexpr const char* kMsgInconsistentModel =
      "The model is inconsistent; no script was generated:";
  // The error of a run during which an error message was shown.
  static constexpr const char* kMsgErrorsDuringGeneration =
      "Errors were reported during generation; no script was written";

  // The run reads the template levels of the model's bound definition.
  explicit TGenerationRun(TModel& model, IMessagePane* pane = nullptr);
  TGenerationRun(const TGenerationRun&) = delete;
  TGenerationRun& operator=(const TGenerationRun&) = delete;

  TGenerationOptions Options;

  // The pre-generation check: fills the messages and answers true when it found errors.
  // Unset: no errors.
  std::function<bool(TModel& model, std::vector<std::string>& messages)> Verify;
  // Offered after a failed save: shows the save error, then the save dialog; the name
  // chosen, or none when cancelled. Unset: cancelled.
  std::function<std::optional<std::string>(const std::string& failedName, const std::string& error)>
      AskFileName;
  // Receives the lines in place of the output file (the command-line tool's standard
  // output). Unset: the lines are written to the file.
  std::function<void(const TStrings& lines)> WriteLines;

  // Replaces the template levels (for tests and the command-line tool).
  void SetTemplateSource(const ITemplateSource* source) { m_Gen.SetTemplateSource(source); }

  TGenerator& Generator() { return m_Gen; }
  TContextVariables& Variables() { return m_Vars; }
  TGenerationLog& Log() { return m_Log; }

  // "&Stop": the next macro call asks whether to abort.
  static void Stop();

  // One run; may be repeated (each run refills the selection and working lists).
  TGenerationResult Run();

 private:
  std::string ResolveOutputName(const std::string& name) const;
  bool Save(TGenerationResult& result);

  TModel& m_Model;
  TGenerator m_Gen;
  TContextVariables m_Vars;
  TGenerationLog m_Log;
  TTemplateLevels m_Levels;
};
