/*
 * Picks the report templates a run offers and the language variant that runs, then runs an RTF,
 * HTML or template-language HTML report and saves its output. The two script runs share
 * PrepareReportObjects and RunReportScript. The caller builds a TScriptEngine2 and adds the report
 * object. RunReportScript begins the run, lets registerObjects add more objects, then loads the
 * script and calls Main. File stamps taken before each run decide which output files the script
 * already wrote itself, so those are not written again. RunHtmlTemplateReport expands
 * kHtmlReportExpression with a TGenerator instead of a script engine.
 */
#include "script/report/ReportRuns.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "app/config/ListScriptLang.h"
#include "core/Template.h"
#include "core/model.h"
#include "core/tools.h"
#include "gen/CalcError.h"
#include "gen/ContextVariables.h"
#include "gen/GenerationRun.h"
#include "gen/TemplateSource.h"
#include "gen/gener2.h"
#include "platform/AtomicFile.h"
#include "script/Console.h"
#include "script/MsScriptEngine.h"
#include "script/ScriptObjects.h"
#include "script/ScriptingError.h"
#include "script/TemplateScriptRunner.h"
#include "script/Translator.h"
#include "script/report/RepHtml.h"
#include "script/report/RepRtf.h"

namespace fs = std::filesystem;

namespace {

// Without a language list, a static default-constructed list names the number; that list is built
// once, on first use.
std::string LanguageName(const TListScriptLang* languages, int number) {
  if (languages) return languages->GetName(number);
  static const TListScriptLang builtIn;
  return builtIn.GetName(number);
}

// Lines go only to the console's OnWriteLine handler; with no handler set, the text is dropped.
void LogLine(TConsole& log, const std::string& text) {
  if (log.OnWriteLine) log.OnWriteLine(text);
}

// When a file was last written, to tell the files a script wrote itself from the others.
struct TFileStamp {
  bool Exists = false;
  fs::file_time_type Time;
};

// A missing or unreadable file leaves ec set, so Exists is false and Time carries no meaning.
TFileStamp StampOf(const fs::path& file) {
  std::error_code ec;
  TFileStamp stamp;
  stamp.Time = fs::last_write_time(file, ec);
  stamp.Exists = !ec;
  return stamp;
}

// True when the file exists now and either did not exist before or has a different write time.
// Example: missing before and present now gives true; present with the same time as before gives
// false.
bool WrittenSince(const fs::path& file, const TFileStamp& before) {
  const TFileStamp now = StampOf(file);
  return now.Exists && (!before.Exists || now.Time != before.Time);
}

// Commit follows Write, so a Write that throws skips the commit.
void SaveText(const fs::path& file, const std::string& text) {
  TAtomicFile out(file);
  out.Write(text);
  out.Commit();
}

// The utility objects of a report run: those of the script-run dialogs, with the
// translator in the template's language. Declared before the run's engine.
void PrepareReportObjects(TScriptRunObjects& objects, const TTemplate& script, TConsole& log,
                          IDispatch& report, const std::vector<TTemplateVariable>* variables) {
  // The translator follows the template's language code, not the user's.
  objects.Translator.CurrentLng = script.LanguageWin;
  if (variables) objects.Variables.Items = *variables;
  objects.ForgetAtEnd(&log);
  objects.ForgetAtEnd(&report);
}

// Runs the template's "Main" in an engine the caller has filled with the report's
// objects; the objects every report run shares are registered here.
TScriptRunResult RunReportScript(TScriptEngine2& engine, TScriptRunObjects& objects, TModel& model,
                                 TConsole& log, const TRegisterObjects& registerObjects) {
  TScriptRunResult run;
  // When BeginRun fails, run comes back as BeginRun left it, and nothing is registered or
  // executed.
  if (!BeginRun(engine, run, &model, log, objects)) return run;
  // Caller objects are added after the shared ones and before the script is loaded, so the
  // script's top-level code already sees them.
  if (registerObjects) registerObjects(engine);
  try {
    // Main is called only when loading succeeded and no failure was recorded in run while loading.
    if (engine.LoadScript(engine.ScriptText()) && !run.Failed)
      engine.CallProcedure("Main", run.Result);
  } catch (const EScriptingError& e) {
    // Scripting errors are logged and go no further; run keeps whatever flags the engine set.
    LogLine(log, e.what());
  }
  // Read after the catch, so a user abort is reported even when Main threw.
  run.Aborted = engine.Aborted();
  return run;
}

}  // namespace

// Every kind other than Rtf maps to the HTML category.
int ReportCategory(TReportKind kind) {
  return kind == TReportKind::Rtf ? scRtfReports : scHtmlReports;
}

bool QualifiesForReport(const TTemplate& t, TReportKind kind) {
  // HTML templates qualify with Language 0 as well; RTF ones need a non-zero Language.
  return t.Enabled && t.MainScript && t.Category == ReportCategory(kind) &&
         (kind == TReportKind::Html || t.Language != 0);
}

std::vector<TReportEntry> ReportEntries(const std::vector<const TTemplateList*>& sources,
                                        TReportKind kind, const std::string& languageWin) {
  std::vector<TReportEntry> entries;
  // Language codes are compared trimmed and upper-cased on both sides.
  const std::string current = UpperCase(Trim(languageWin));
  for (const TTemplateList* list : sources)
    for (TTemplate* t : *list) {
      if (!QualifiesForReport(*t, kind)) continue;
      // Names match case-insensitively, so "Dict" and "DICT" share one entry.
      auto it = std::find_if(entries.begin(), entries.end(),
                             [t](const TReportEntry& e) { return SameText(e.Name, t->Name); });
      if (it == entries.end()) {
        // An empty caption falls back to the name.
        entries.push_back({t->Name, t->Caption.empty() ? t->Name : t->Caption, t});
        continue;
      }
      const std::string first = UpperCase(Trim(it->Template->LanguageWin));
      const std::string later = UpperCase(Trim(t->LanguageWin));
      // Only the caption changes; Template stays the first one found. Example: current DEU, first
      // FRA, later ENU gives the ENU caption; a still later DEU replaces it again, because the
      // first is still FRA.
      if (first != current && (later == current || later == "ENU"))
        it->Caption = t->Caption.empty() ? t->Name : t->Caption;
    }
  // stable_sort keeps source order among names that CompareText ranks equal.
  std::stable_sort(
      entries.begin(), entries.end(),
      [](const TReportEntry& a, const TReportEntry& b) { return CompareText(a.Name, b.Name) < 0; });
  return entries;
}

std::vector<TTemplate*> ReportVariants(const std::vector<const TTemplateList*>& sources,
                                       TReportKind kind, const std::string& name) {
  std::vector<TTemplate*> variants;
  for (const TTemplateList* list : sources)
    for (TTemplate* t : *list)
      if (QualifiesForReport(*t, kind) && SameText(t->Name, name)) variants.push_back(t);
  return variants;
}

TTemplate* ChooseReportVariant(const std::vector<const TTemplateList*>& sources, TReportKind kind,
                               const std::string& name, const std::string& languageWin,
                               const std::string& previousLanguage) {
  const std::vector<TTemplate*> variants = ReportVariants(sources, kind, name);
  if (variants.empty()) return nullptr;
  // Tried in order: the current language, ENU, then the previous language; blank codes are
  // skipped. Example: languageWin "DEU" with variants FRA and ENU gives ENU.
  for (const std::string& language : {languageWin, std::string("ENU"), previousLanguage}) {
    if (Trim(language).empty()) continue;
    for (TTemplate* t : variants)
      if (SameText(Trim(t->LanguageWin), Trim(language))) return t;
  }
  // No language matched: the variant from the earliest source runs.
  return variants.front();
}

TScriptRunResult RunRtfReport(TTemplate& script, TModel& model, TKVAO_Rtf& rtf,
                              const std::string& outputFile, TConsole& log,
                              const TListScriptLang* languages,
                              const TRegisterObjects& registerObjects,
                              const std::vector<TTemplateVariable>* variables) {
  // The stamp is taken before the engine exists, so any write the script makes to the file shows
  // as a change.
  const TFileStamp before = StampOf(outputFile);
  TScriptRunObjects objects(TScriptRunKind::Dialog, &model);
  PrepareReportObjects(objects, script, log, rtf, variables);
  TScriptEngine2 engine(LanguageName(languages, script.Language), &script, &model);
  engine.SetLanguages(languages);
  engine.AddNamedItem("Template", &script, false);
  engine.AddNamedItem("Rtf", &rtf, false);
  TScriptRunResult run = RunReportScript(engine, objects, model, log, registerObjects);
  // A run that failed, was aborted or never started saves nothing.
  if (!run.Started || run.Failed || run.Aborted) return run;
  // The script saved the output itself, and the report text is not written over it.
  if (WrittenSince(outputFile, before)) return run;
  if (!rtf.ActiveDocument()) {
    LogLine(log, "The report script made no report (it did not call Rtf.New).");
    return run;
  }
  // Guarded by Closed(), so the header and closing brace are not added twice.
  if (!rtf.Closed()) rtf.Close();
  SaveText(outputFile, rtf.ActiveDocument()->Text());
  return run;
}

void DeclareHtmlReportTemplates(const std::vector<const TTemplateList*>& sources,
                                const std::string& languageWin, TKVAO_HTML& html,
                                const TListScriptLang* languages) {
  // Names are collected first, one per case-insensitive name, so each runs once, in the variant
  // FindRunTemplate picks for languageWin.
  std::vector<std::string> names;
  for (const TTemplateList* list : sources)
    for (const TTemplate* t : *list)
      if (t->Category == scEvents && t->EventScriptType == 2 && t->Language != 0 && t->Enabled &&
          t->MainScript && std::none_of(names.begin(), names.end(), [t](const std::string& n) {
            return SameText(n, t->Name);
          }))
        names.push_back(t->Name);
  for (const std::string& name : names) {
    TTemplate* script = FindRunTemplate(sources, name, languageWin);
    // The chosen variant must itself be an event script of type 2; any other is skipped.
    if (!script || script->Category != scEvents || script->EventScriptType != 2) continue;
    // No model is passed. Each template gets a fresh translator and console, and no Model or Rtf
    // object.
    TScriptEngine2 engine(LanguageName(languages, script->Language), script, nullptr);
    engine.SetLanguages(languages);
    if (!engine.Initialized()) continue;
    // Errors reported to the engine go to an empty handler, so nothing is shown.
    engine.OnError = [](TScriptEngine&, const std::string&, int, int, const std::string&) {};
    TConsole log;  // its lines are not shown
    TKVAO_Translator translator;
    engine.AddNamedItem("Template", script, false);
    engine.AddNamedItem("Scripting", &engine, false);
    engine.AddNamedItem("Log", &log, false);
    engine.AddNamedItem("Translator", &translator, false);
    engine.AddNamedItem("HTML", &html, false);
    try {
      Variant result;
      // Every template's Main runs against the same html object.
      if (engine.LoadScript(engine.ScriptText())) engine.CallProcedure("Main", result);
    } catch (const EScriptingError&) {
    }
  }
}

TScriptRunResult RunHtmlReport(TTemplate& script, TModel& model, TKVAO_HTML& html,
                               const std::string& outputFile, TConsole& log,
                               const TListScriptLang* languages,
                               const TRegisterObjects& registerObjects,
                               const std::vector<TTemplateVariable>* variables) {
  // html.Path is read only after this call.
  html.SetFileName(outputFile);
  if (!html.Path.empty()) fs::create_directories(html.Path);
  // What the folder held before, to leave alone the files the script writes itself.
  std::map<std::string, TFileStamp> before;
  std::error_code ec;
  // Listing errors end the loop quietly. A file missing from the listing later counts as absent
  // before the run, so if it exists afterwards it is taken as written by the script.
  for (fs::directory_iterator it(html.Path.empty() ? "." : html.Path, ec), end; !ec && it != end;
       it.increment(ec))
    before[it->path().filename().string()] = StampOf(it->path());

  TScriptRunObjects objects(TScriptRunKind::Dialog, &model);
  PrepareReportObjects(objects, script, log, html, variables);
  TScriptEngine2 engine(LanguageName(languages, script.Language), &script, &model);
  engine.SetLanguages(languages);
  engine.AddNamedItem("Template", &script, false);
  engine.AddNamedItem("HTML", &html, false);
  TScriptRunResult run = RunReportScript(engine, objects, model, log, registerObjects);
  if (!run.Started || run.Failed || run.Aborted) return run;
  // Zero pages means the script defined none; nothing is closed or written.
  if (html.CountPages() == 0) {
    LogLine(log, "The report script made no page (it did not call HTML.DefinePage).");
    return run;
  }
  if (!html.Closed()) html.Close();

  // Files are matched by file name only, against the listing of html.Path taken before the run.
  const auto save = [&before](const std::string& name, const std::string& text) {
    const fs::path file(name);
    const auto it = before.find(file.filename().string());
    // A name absent from the listing gets an empty stamp, so any file with that name that exists
    // now is skipped.
    if (WrittenSince(file, it == before.end() ? TFileStamp{} : it->second)) return;
    SaveText(file, text);
  };
  for (int p = 0; p < html.CountPages(); ++p) {
    auto& page = static_cast<THTMLDocument&>(html.Page(p));
    // The frameset file is placed under html.Path; frame names are used as they stand.
    save(html.Path + page.FramesetFile(), page.FramesetText());
    for (int f = 0; f < page.CountFrames(); ++f) save(page.FrameName(f), page.FrameText(f));
  }
  return run;
}

THtmlTemplateReportResult RunHtmlTemplateReport(TModel& model, const std::string& outputFile,
                                                TConsole& log, const TListScriptLang* languages,
                                                const std::vector<std::string>& fileAccessFolders) {
  THtmlTemplateReportResult result;
  TGenerator gen(model);
  TContextVariables vars(gen);
  vars.Install();
  TTemplateLevels levels;
  levels.SetModelTemplates(&model.Templates);
  levels.SetDefinition(model.Definition);
  // The delimiter comes from the definition when there is one; otherwise the generator keeps its
  // own.
  if (model.Definition) gen.SetDelimiterFrom(*model.Definition);
  gen.SetTemplateSource(&levels);
  gen.OnMessage = [&log](const std::string& text) { LogLine(log, text); };
  TTemplateScriptRunner scripts(languages);
  // Only the two writer callbacks are shared; the runner keeps its own console.
  scripts.Log.OnWriteLine = log.OnWriteLine;
  scripts.Log.OnWriteText = log.OnWriteText;
  gen.SetScriptRunner(&scripts);
  gen.SelectAllEntities();
  gen.CopyModelLists();
  gen.SetOutputFileName(outputFile);
  // Files the templates read or write may lie beside the model, as in a generation run.
  if (!model.FileName.empty())
    gen.AllowFileAccess(fs::absolute(fs::path(model.FileName)).parent_path().string());
  for (const std::string& folder : fileAccessFolders) gen.AllowFileAccess(folder);

  std::optional<std::string> text;
  try {
    // A calculation error ends the run with its message, and the output file is left untouched.
    text = gen.Run(kHtmlReportExpression);
  } catch (const ECalcError& e) {
    result.ErrorMessage = e.Message();
    return result;
  }
  // An empty optional means the generator stopped without an error; nothing is saved.
  if (!text) {
    result.Stopped = true;
    return result;
  }
  const fs::path folder = fs::path(outputFile).parent_path();
  std::error_code ec;  // a folder that cannot be made fails the save with its message
  if (!folder.empty()) fs::create_directories(folder, ec);
  SaveScriptLines(outputFile, SplitLines(*text));
  result.Written = true;
  return result;
}
