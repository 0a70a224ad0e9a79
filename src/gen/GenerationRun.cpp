/*
 * Runs one generation of a database script from a model and keeps the options that steer it.
 * Options are described once in the OptionRows table, which ties each named variable to a
 * capability switch of the database definition and to a field of the options. They can be loaded
 * from the model, stored back, or checked against what the database supports. TGenerationRun wires
 * the generator, variables and template levels together at construction. Run copies the options
 * into the generator, optionally verifies the model, rejects broken references, generates while
 * TErrorWatch counts error messages, then reshapes the text and hands it to Save.
 */
#include "gen/GenerationRun.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/Dates.h"
#include "core/UserEditorDefaults.h"
#include "core/model.h"
#include "gen/ModelChecks.h"
#include "platform/AtomicFile.h"
#include "platform/Format.h"
#include "platform/UserInteraction.h"
#include "platform/VeltrandError.h"

namespace fs = std::filesystem;

// --- Log

void TGenerationLog::Write(const std::string& text) {
  // Without a pane, Write, WriteLn and Clear drop their input.
  if (m_Pane) m_Pane->Write(text);
}

void TGenerationLog::WriteLn(const std::string& text) {
  if (m_Pane) m_Pane->WriteLn(text);
}

void TGenerationLog::Clear() {
  if (m_Pane) m_Pane->Clear();
}

void TGenerationLog::ShowMessage(const std::string& text) {
  WriteLn(text);
  // After writing, pending user input is processed, which lets a stop request arrive while a long
  // generation is running.
  UserInteraction().ProcessPendingInput();
}

// --- Options

namespace {

// Each option with its variable, the capability switch that enables it ("" for none)
// and its place in the options.
struct TOptionRow {
  // Option variable names are compared case-insensitively through SameText.
  const char* Variable;
  const char* Capability;
  // Each row in the table sets exactly one of Switch and Choice. GenerationOption relies on this
  // and reads Choice whenever Switch is null.
  bool TGenerationSwitches::*Switch;
  bool TIntegrityChoices::*Choice;
};

const std::vector<TOptionRow>& OptionRows() {
  using GS = TGenerationSwitches;
  using IC = TIntegrityChoices;
  // The table is built once, on the first call.
  static const std::vector<TOptionRow> kRows = {
      {"LDOMAINGENER", "lDomainSupp", &GS::DomainGener, nullptr},
      {"LDROPDOMAINGENER", "lDomainSupp", &GS::DropDomainGener, nullptr},
      {"LTABLEGENER", "", &GS::TableGener, nullptr},
      {"LDROPTABLEGENER", "", &GS::DropTableGener, nullptr},
      {"LENTITYOTHERS", "", &GS::EntityOthers, nullptr},
      {"LPKGENER", "", &GS::PKGener, nullptr},
      {"LINDEXGENER", "", &GS::IndexGener, nullptr},
      {"LDROPINDEXGENER", "", &GS::DropIndexGener, nullptr},
      {"LREFINTEGGENER", "lDRISupp", &GS::RefIntegGener, nullptr},
      {"LTRIGGERSGENER", "lTriggerSupp", &GS::TriggersGener, nullptr},
      {"LDROPTRIGGERGENER", "lTriggerSupp", &GS::DropTriggerGener, nullptr},
      {"LTRIGGERSUSERGENER", "", &GS::TriggersUserGener, nullptr},
      {"LDROPTRIGGERSLISTGENER", "", &GS::DropTriggersListGener, nullptr},
      {"LPROCEDURESGENER", "lProceduresSupp", &GS::ProceduresGener, nullptr},
      {"LDROPPROCEDURESGENER", "lProceduresSupp", &GS::DropProceduresGener, nullptr},
      {"LVIEWSGENER", "lViewsSupp", &GS::ViewsGener, nullptr},
      {"LDROPVIEWSGENER", "lViewsSupp", &GS::DropViewsGener, nullptr},
      {"LALTERKEYSGENER", "lAlterKeySupp", &GS::AlterKeysGener, nullptr},
      {"LROLEGENER", "lRoleSupp", &GS::RoleGener, nullptr},
      {"LROLEPERMISSGENER", "lPermissRoleToObjectSupp", &GS::RolePermissGener, nullptr},
      {"LUSERPERMISSGENER", "lPermissUserToObjectSupp", &GS::UserPermissGener, nullptr},
      {"LUSERTOROLEGENER", "lPermissUserToRoleSupp", &GS::UserToRoleGener, nullptr},
      {"LBEFORESCRIPT", "", &GS::BeforeScript, nullptr},
      {"LAFTERSCRIPT", "", &GS::AfterScript, nullptr},
      {"LPKASCONSTRAINT", "lConstraintPkSupp", &GS::PKAsConstraint, nullptr},
      {"LFKASCONSTRAINT", "lConstraintFkSupp", &GS::FKAsConstraint, nullptr},
      {"ATRISDICT", "lDomainSupp", &GS::DictAsDomains, nullptr},
      {"LPARUPDRESTDEKL", "lDriParUpdRestrictSupp", nullptr, &IC::ParUpdRest},
      {"LPARUPDCASCDEKL", "lDriParUpdCascadeSupp", nullptr, &IC::ParUpdCasc},
      {"LPARUPDSETNULLDEKL", "lDriParUpdSetNullSupp", nullptr, &IC::ParUpdSetNull},
      {"LPARUPDSETDEFAULTDEKL", "lDriParUpdSetDefaultSupp", nullptr, &IC::ParUpdSetDefault},
      {"LPARDELRESTDEKL", "lDriParDelRestrictSupp", nullptr, &IC::ParDelRest},
      {"LPARDELCASCDEKL", "lDriParDelCascadeSupp", nullptr, &IC::ParDelCasc},
      {"LPARDELSETNULLDEKL", "lDriParDelSetNullSupp", nullptr, &IC::ParDelSetNull},
      {"LPARDELSETDEFAULTDEKL", "lDriParDelSetDefaultSupp", nullptr, &IC::ParDelSetDefault},
      {"LCHILDINSRESTDEKL", "lDriChildInsRestrictSupp", nullptr, &IC::ChildInsRest},
      {"LCHILDUPDRESTDEKL", "lDriChildUpdRestrictSupp", nullptr, &IC::ChildUpdRest},
  };
  return kRows;
}

bool IsBlankLine(const std::string& line) {
  // Blank means empty or made only of spaces and tabs. Any other character, such as a carriage
  // return, makes the line count as text.
  return line.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

bool GenerationOptionEnabled(TModel& model, const std::string& variable) {
  for (const TOptionRow& row : OptionRows()) {
    if (!SameText(row.Variable, variable)) continue;
    // The first row with the name decides. An option with an empty capability is always enabled;
    // otherwise the definition's switch decides.
    return row.Capability[0] == '\0' || model.DatabaseSwitch(row.Capability);
  }
  // A name missing from the table counts as enabled.
  return true;
}

void ClearUnsupportedOptions(TGenerationOptions& options, TModel& model) {
  for (const TOptionRow& row : OptionRows()) {
    // Unsupported options are forced off, and supported ones keep their values.
    if (row.Capability[0] == '\0' || model.DatabaseSwitch(row.Capability)) continue;
    if (row.Switch) options.Switches.*row.Switch = false;
    if (row.Choice) options.Integrity.*row.Choice = false;
  }
}

void SwitchOnAllSupportedOptions(TGenerationOptions& options, TModel& model) {
  for (const TOptionRow& row : OptionRows()) {
    // Every supported option is switched on and every unsupported one off.
    const bool on = row.Capability[0] == '\0' || model.DatabaseSwitch(row.Capability);
    if (row.Switch) options.Switches.*row.Switch = on;
    if (row.Choice) options.Integrity.*row.Choice = on;
  }
}

bool SetGenerationOption(TGenerationOptions& options, const std::string& variable, bool on) {
  for (const TOptionRow& row : OptionRows()) {
    if (!SameText(row.Variable, variable)) continue;
    if (row.Switch) options.Switches.*row.Switch = on;
    if (row.Choice) options.Integrity.*row.Choice = on;
    return true;
  }
  // An unknown name returns false and leaves the options unchanged.
  return false;
}

std::optional<bool> GenerationOption(const TGenerationOptions& options,
                                     const std::string& variable) {
  for (const TOptionRow& row : OptionRows()) {
    if (!SameText(row.Variable, variable)) continue;
    return row.Switch ? options.Switches.*row.Switch : options.Integrity.*row.Choice;
  }
  return std::nullopt;
}

bool AnyGenerationSwitchOn(const TGenerationOptions& options) {
  // Only the switches are compared with a default-constructed set; integrity choices never count.
  return !(options.Switches == TGenerationSwitches{});
}

std::vector<std::string> GenerationOptionNames() {
  std::vector<std::string> names;
  for (const TOptionRow& row : OptionRows()) names.emplace_back(row.Variable);
  return names;
}

TGenerationOptions GenerationOptionsFromModel(TModel& model) {
  TGenerationOptions o;
  TGenerationSwitches& s = o.Switches;
  // Copies the model's stored defaults into a fresh option set.
  s.DropTableGener = model.DropTablesGener;
  s.TriggersGener = model.TriggersGener;
  s.IndexGener = model.IndexesGener;
  s.TableGener = model.TablesGener;
  s.DropDomainGener = model.DropDomainsGener;
  s.DomainGener = model.DomainsGener;
  s.DictAsDomains = model.DictAsDomainsGener;
  s.RefIntegGener = model.DriGener;
  s.DropIndexGener = model.DropIndexesGener;
  s.DropTriggerGener = model.DropTriggersGener;
  s.TriggersUserGener = model.TriggersUserGener;
  s.PKGener = model.PKGener;
  s.BeforeScript = model.ScriptBeforeGener;
  s.AfterScript = model.ScriptAfterGener;
  s.AlterKeysGener = model.AlterKeyGener;
  s.ProceduresGener = model.ProceduresGener;
  s.ViewsGener = model.ViewsGener;
  s.PKAsConstraint = model.PKAsConstraintGener;
  s.FKAsConstraint = model.FKAsConstraintGener;
  s.EntityOthers = model.EntityOthersGener;
  // These three switches take values from model fields that also feed other switches:
  // DropTriggersGener, ProceduresGener and ViewsGener.
  s.DropTriggersListGener = model.DropTriggersGener;
  s.DropProceduresGener = model.ProceduresGener;
  s.DropViewsGener = model.ViewsGener;
  TIntegrityChoices& i = o.Integrity;
  i.ParUpdRest = model.DriParUpdRestrict;
  i.ParUpdCasc = model.DriParUpdCascade;
  i.ParUpdSetNull = model.DriParUpdSetNull;
  i.ParUpdSetDefault = model.DriParUpdSetDefault;
  i.ParDelRest = model.DriParDelRestrict;
  i.ParDelCasc = model.DriParDelCascade;
  i.ParDelSetNull = model.DriParDelSetNull;
  i.ParDelSetDefault = model.DriParDelSetDefault;
  i.ChildInsRest = model.DriChildInsRestrict;
  i.ChildUpdRest = model.DriChildUpdRestrict;
  o.FileName = model.ScriptFileName;
  // Every entity of the model starts out checked.
  for (const TEntity* e : model.Entities) o.CheckedEntities.insert(e->ID);
  // Applied last, so any stored default the database cannot support is switched off.
  ClearUnsupportedOptions(o, model);
  return o;
}

void StoreGenerationDefaults(const TGenerationOptions& o, TModel& model) {
  const TGenerationSwitches& s = o.Switches;
  // The reverse of GenerationOptionsFromModel. The three drop-list switches, the file name and the
  // checked entities are not written back.
  model.DropTablesGener = s.DropTableGener;
  model.TriggersGener = s.TriggersGener;
  model.IndexesGener = s.IndexGener;
  model.TablesGener = s.TableGener;
  model.DropDomainsGener = s.DropDomainGener;
  model.DomainsGener = s.DomainGener;
  model.DictAsDomainsGener = s.DictAsDomains;
  model.DriGener = s.RefIntegGener;
  model.DropIndexesGener = s.DropIndexGener;
  model.DropTriggersGener = s.DropTriggerGener;
  model.TriggersUserGener = s.TriggersUserGener;
  model.PKGener = s.PKGener;
  model.ScriptBeforeGener = s.BeforeScript;
  model.ScriptAfterGener = s.AfterScript;
  model.AlterKeyGener = s.AlterKeysGener;
  model.ProceduresGener = s.ProceduresGener;
  model.ViewsGener = s.ViewsGener;
  model.PKAsConstraintGener = s.PKAsConstraint;
  model.FKAsConstraintGener = s.FKAsConstraint;
  model.EntityOthersGener = s.EntityOthers;
  const TIntegrityChoices& i = o.Integrity;
  model.DriParUpdRestrict = i.ParUpdRest;
  model.DriParUpdCascade = i.ParUpdCasc;
  model.DriParUpdSetNull = i.ParUpdSetNull;
  model.DriParUpdSetDefault = i.ParUpdSetDefault;
  model.DriParDelRestrict = i.ParDelRest;
  model.DriParDelCascade = i.ParDelCasc;
  model.DriParDelSetNull = i.ParDelSetNull;
  model.DriParDelSetDefault = i.ParDelSetDefault;
  model.DriChildInsRestrict = i.ChildInsRest;
  model.DriChildUpdRestrict = i.ChildUpdRest;
  // The model is marked modified even when no value changed.
  model.SetModified(true);
}

// --- Text steps

TStrings CutBlankLines(const TStrings& lines, std::size_t untouched, std::size_t maxRun) {
  // Drops a blank line once maxRun blank lines already precede it in the input, unless it lies
  // among the first untouched lines. blankRun counts dropped blanks too, so a run keeps exactly
  // maxRun. Example with maxRun 2 and untouched 0: lines A, "", "", "", B give A, "", "", B.
  TStrings out;
  out.reserve(lines.size());
  std::size_t blankRun = 0;  // blank lines just before the current one in the text
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool blank = IsBlankLine(lines[i]);
    if (!(blank && i >= untouched && blankRun >= maxRun)) out.push_back(lines[i]);
    blankRun = blank ? blankRun + 1 : 0;
  }
  return out;
}

std::string ConvertCase(const std::string& text, TCaseConversion conversion) {
  switch (conversion) {
    case TCaseConversion::Upper:
      return UpperCase(text);
    case TCaseConversion::Lower:
      return LowerCase(text);
    case TCaseConversion::Preserve:
      break;
  }
  // Preserve, and any value the switch does not list, returns the text unchanged.
  return text;
}

void SaveScriptLines(const std::string& fileName, const TStrings& lines) {
  // Each line is written followed by CR LF through an atomic file, which is committed only after
  // it is closed and the folder check passes. Every failure is rethrown as EVeltrandError naming
  // the file and the reason.
  const fs::path target(fileName);
  const auto fail = [&](const std::string& why) {
    throw EVeltrandError(Format("Cannot write file \"%s\": %s", fileName, why));
  };
  // A name ending in a separator, such as "out/", has an empty file name and is rejected before
  // anything is created.
  if (target.filename().empty()) fail("no file name");
  std::optional<TAtomicFile> file;
  try {
    file.emplace(target);
  } catch (const fs::filesystem_error&) {
    // fail always throws, so past this point the optional is engaged and file can be dereferenced.
    fail("the file cannot be created");
  }
  try {
    for (const std::string& line : lines) {
      file->Write(line);
      file->Write("\r\n");
    }
    file->Close();
  } catch (const fs::filesystem_error&) {
    fail("writing failed");
  }
  std::error_code ec;
  // The folder test comes before Commit, so this case is reported by its own message. A failing
  // status query leaves ec set and is treated as not a folder.
  if (fs::is_directory(target, ec)) fail("a folder of that name exists");
  try {
    file->Commit();
  } catch (const fs::filesystem_error& e) {
    fail(e.code().message());
  }
}

// --- Run

namespace {

// Counts the error messages shown while it lives, passing every message on to the
// interaction in force.
class TErrorWatch final : public IUserInteraction {
 public:
  // Installs itself as the current interaction and restores the previous one when destroyed.
  // Watches therefore nest and must end in reverse order, and copying is deleted so the restore
  // happens only once.
  TErrorWatch() : m_Inner(UserInteraction()) { SetUserInteraction(this); }
  ~TErrorWatch() override { SetUserInteraction(&m_Inner); }
  TErrorWatch(const TErrorWatch&) = delete;
  TErrorWatch& operator=(const TErrorWatch&) = delete;

  TModalResult ShowMessage(TMessageKind kind, const std::string& text,
                           TMsgButtons buttons) override {
    // Only messages of the Error kind are counted; every message is still passed on and its answer
    // returned.
    if (kind == TMessageKind::Error) ++m_Errors;
    return m_Inner.ShowMessage(kind, text, buttons);
  }
  void ProcessPendingInput() override { m_Inner.ProcessPendingInput(); }
  bool AbortRequested() const override { return m_Inner.AbortRequested(); }
  void SetAbortRequested(bool value) override { m_Inner.SetAbortRequested(value); }
  int Errors() const { return m_Errors; }

 private:
  IUserInteraction& m_Inner;
  int m_Errors = 0;
};

}  // namespace

TGenerationRun::TGenerationRun(TModel& model, IMessagePane* pane)
    : m_Model(model), m_Gen(model), m_Vars(m_Gen), m_Log(pane) {
  // The variables are installed and the template levels get the model's templates and definition.
  // A delimiter is taken only when a definition exists, and generator messages are routed to the
  // log.
  m_Vars.Install();
  m_Levels.SetModelTemplates(&model.Templates);
  m_Levels.SetDefinition(model.Definition);
  if (model.Definition) m_Gen.SetDelimiterFrom(*model.Definition);
  m_Gen.SetTemplateSource(&m_Levels);
  m_Gen.OnMessage = [this](const std::string& text) { m_Log.ShowMessage(text); };
}

void TGenerationRun::Stop() {
  // Only raises the abort flag on the current interaction. Run clears that flag before generating,
  // so a Stop issued before Run starts has no effect.
  UserInteraction().SetAbortRequested(true);
}

// A relative output name resolves against the model file's folder when the model has a
// file; without one it stays relative to the process's folder.
std::string TGenerationRun::ResolveOutputName(const std::string& name) const {
  const fs::path path(name);
  // Absolute names pass unchanged. Example: "out.sql" with model file "/m/db.model" becomes
  // "/m/out.sql".
  if (path.is_absolute() || m_Model.FileName.empty()) return name;
  return (fs::absolute(fs::path(m_Model.FileName)).parent_path() / path).string();
}

bool TGenerationRun::Save(TGenerationResult& result) {
  // When a WriteLines callback is set, the lines go to it and no file is written, so
  // result.FileName stays empty.
  if (WriteLines) {
    WriteLines(result.Lines);
    return true;
  }
  std::string name = ResolveOutputName(Options.FileName);
  for (;;) {
    try {
      SaveScriptLines(name, result.Lines);
      result.FileName = name;
      result.ErrorMessage.clear();
      return true;
    } catch (const std::exception& e) {
      result.ErrorMessage = e.what();
    }
    std::optional<std::string> chosen;
    if (AskFileName) chosen = AskFileName(name, result.ErrorMessage);
    // Without an AskFileName callback, or when it returns nothing or an empty name, saving gives
    // up and the last error stays in the result.
    if (!chosen || chosen->empty()) return false;
    // A chosen name also replaces Options.FileName, so a later run starts from it.
    Options.FileName = *chosen;
    name = ResolveOutputName(*chosen);
  }
}

TGenerationResult TGenerationRun::Run() {
  TGenerationResult result;
  const auto started = std::chrono::steady_clock::now();
  const auto finish = [&](TGenerationOutcome outcome) {
    result.Outcome = outcome;
    result.ElapsedSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // ShortTimeText is given the time as a fraction of a day, hence the division by 86400.
    result.ElapsedText = ShortTimeText(result.ElapsedSeconds / 86400.0);
    return result;
  };

  ApplyAllEditorDefaults(m_Model);

  // Options into the generator; the checked entities, in model order, become the selection.
  m_Vars.Switches = Options.Switches;
  m_Gen.IntegrityDeclared = Options.Integrity;
  m_Gen.SelectedObjects.clear();
  for (TEntity* e : m_Model.Entities) {
    // The Generate flag of every entity is overwritten: only checked entities are set, and they
    // form the selection in model order.
    e->Generate = Options.CheckedEntities.count(e->ID) != 0;
    if (e->Generate) m_Gen.SelectedObjects.push_back(e);
  }

  m_Log.Clear();
  // Verification runs only when asked for and a Verify callback is set. A true result means there
  // are messages, and declining ends the run before anything is generated.
  if (Options.CheckScript && Verify) {
    std::vector<std::string> messages;
    if (Verify(m_Model, messages)) {
      for (const std::string& m : messages) m_Log.WriteLn(m);
      if (UserInteraction().ShowMessage(TMessageKind::Confirmation, kMsgGenerateAnyway,
                                        mbYes | mbNo) != TModalResult::Yes) {
        return finish(TGenerationOutcome::Declined);
      }
    }
  }

  // Clears any abort left from an earlier Stop, so it does not end this run.
  UserInteraction().SetAbortRequested(false);
  m_Gen.CopyModelLists();
  const std::string output = ResolveOutputName(Options.FileName);
  m_Gen.SetOutputFileName(output);
  // File macros resolve relative names in the model's folder, like the output.
  if (!m_Model.FileName.empty()) {
    m_Gen.SetFolder(fs::absolute(fs::path(m_Model.FileName)).parent_path().string());
  }
  // File access is rebuilt from the options on every run, so folders allowed in a previous run do
  // not carry over.
  m_Gen.ClearFileAccess();
  for (const std::string& folder : Options.FileAccessFolders) m_Gen.AllowFileAccess(folder);

  // A model whose references do not hold would give a broken script: nothing is generated.
  const std::vector<std::string> problems = ModelReferenceErrors(m_Model, m_Gen);
  if (!problems.empty()) {
    result.ErrorMessage = kMsgInconsistentModel;
    // The problems are appended to the message, each after a carriage return.
    for (const std::string& p : problems) result.ErrorMessage += "\r" + p;
    m_Log.WriteLn(result.ErrorMessage);
    return finish(TGenerationOutcome::Failed);
  }

  bool failed = false;
  try {
    // The watch counts only while the generator runs. Leaving the try block, even by an exception,
    // restores the previous interaction.
    TErrorWatch watch;
    const std::optional<std::string> text = m_Gen.Run(kCreateDatabase);
    // No text means the run was stopped; nothing is saved and no error is set.
    if (!text) return finish(TGenerationOutcome::Stopped);
    // An error shown on the way (a type that cannot be found, say) means the text is not
    // what the model asks for.
    if (watch.Errors() != 0) throw EVeltrandError(kMsgErrorsDuringGeneration);
    // Case is converted first, then the text is split into lines. Runs of more than two blank
    // lines are cut after the first three lines.
    result.Lines = CutBlankLines(SplitLines(ConvertCase(*text, Options.Case)), 3, 2);
  } catch (const ECalcError& e) {
    failed = true;
    result.ErrorMessage = e.Message();
  } catch (const std::exception& e) {
    failed = true;
    result.ErrorMessage = e.what();
  }
  if (failed) {
    m_Log.WriteLn(result.ErrorMessage);
    return finish(TGenerationOutcome::Failed);
  }
  // Reached only when generation succeeded; the outcome then reflects whether Save wrote the
  // script.
  return finish(Save(result) ? TGenerationOutcome::Saved : TGenerationOutcome::NotSaved);
}
