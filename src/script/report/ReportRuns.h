#pragma once
// The RTF and HTML report runs without their dialogs: which report templates are offered
// and which language variant runs, the objects each run registers, and the output files.
//
//   auto sources = ScriptTemplateSources(&model, userSystem, system);
//   TTemplate* t = ChooseReportVariant(sources, TReportKind::Rtf, "DataDictionary", "DEU");
//   TKVAO_Rtf rtf;
//   TConsole log;
//   TScriptRunResult r = RunRtfReport(*t, model, rtf, "/tmp/dict.rtf", log);

#include <functional>
#include <string>
#include <vector>

#include "core/lists.h"
#include "script/ScriptRuns.h"

class TConsole;
class TModel;
class TKVAO_Rtf;
class TKVAO_HTML;
class TListScriptLang;
class TScriptEngine2;
struct TTemplateVariable;

enum class TReportKind { Rtf, Html };

// The template category of a report kind: 4 RTF reports, 3 HTML reports.
int ReportCategory(TReportKind kind);

// Whether a template is offered by the report run of a kind: enabled, a main script, of
// the kind's category, and (RTF only) with a script language.
bool QualifiesForReport(const TTemplate& t, TReportKind kind);

// One entry of the report list: a template name with the caption shown for it and the
// first template found with that name.
struct TReportEntry {
  std::string Name;
  std::string Caption;
  TTemplate* Template = nullptr;
};

// The report list, sorted by name: one entry per name among the qualifying templates of
// the sources, made by the first template found; a later template of the name replaces
// only the caption, and only when the first one's language code is not the current
// language and the later one's is the current language or "enu".
std::vector<TReportEntry> ReportEntries(const std::vector<const TTemplateList*>& sources,
                                        TReportKind kind, const std::string& languageWin);

// The language variants of a report name, in source order.
std::vector<TTemplate*> ReportVariants(const std::vector<const TTemplateList*>& sources,
                                       TReportKind kind, const std::string& name);

// The variant that runs: the one of the current language, else "enu", else the previously
// chosen language, else the first; none when the name has no variant.
TTemplate* ChooseReportVariant(const std::vector<const TTemplateList*>& sources, TReportKind kind,
                               const std::string& name, const std::string& languageWin,
                               const std::string& previousLanguage = {});

// Objects a caller adds to a run besides those the run registers itself; called after
// them, before the script is loaded.
using TRegisterObjects = std::function<void(TScriptEngine2& engine)>;

// Both report runs take the values of the variables the user set (a dialog's "&Settings")
// as the run's "Variables" when given.
//
// An RTF report run: an engine for the template's language with "Template", "Model",
// "Log", "Scripting", "Rtf" and the utility objects of the script-run dialogs (see
// ScriptObjects.h; the translator's CurrentLng is the template's language code), the
// template's text executed with "Main". When the script did not write the output file
// itself, the run writes the report's text there (after Close, when the script did not
// call it). A missing "Main" appends its message to the log. EFileError-like failures
// writing the file raise EVeltrandError.
TScriptRunResult RunRtfReport(TTemplate& script, TModel& model, TKVAO_Rtf& rtf,
                              const std::string& outputFile, TConsole& log,
                              const TListScriptLang* languages = nullptr,
                              const TRegisterObjects& registerObjects = {},
                              const std::vector<TTemplateVariable>* variables = nullptr);

// The report variants that HTML report runs offer: every enabled main-script template of
// category 5 ("Events") with event type 2 and a script language, one per name, run with
// "Main" and "Template", "Scripting", "Log" (kept in memory), "Translator" and "HTML".
// Errors inside are ignored.
void DeclareHtmlReportTemplates(const std::vector<const TTemplateList*>& sources,
                                const std::string& languageWin, TKVAO_HTML& html,
                                const TListScriptLang* languages = nullptr);

// An HTML report run: html.FileName is set to the output file (its folder made when
// missing); the engine gets "Template", "Model", "Log", "Scripting", "HTML" and the
// utility objects as an RTF run; the template's text runs with "Main". Afterwards every page's
// frameset file and frames are written under html.Path, except the files the script wrote itself;
// when the script did not call Close, the run calls it first. The image map is left out and the log
// says so.
TScriptRunResult RunHtmlReport(TTemplate& script, TModel& model, TKVAO_HTML& html,
                               const std::string& outputFile, TConsole& log,
                               const TListScriptLang* languages = nullptr,
                               const TRegisterObjects& registerObjects = {},
                               const std::vector<TTemplateVariable>* variables = nullptr);

// The template an HTML report of the template language expands.
inline constexpr const char* kHtmlReportExpression = "Template(HtmlReport)";

// How an HTML report made by the template engine ended.
struct THtmlTemplateReportResult {
  bool Written = false;      // the output file was saved
  bool Stopped = false;      // the template engine stopped without an error
  std::string ErrorMessage;  // a template error; the output file is left as it was
};

// The HTML report of a template without a script language: a generator for the model, with
// the templates of the model and its definition, every entity selected, the output file and its
// folder as the generator's, expands Template(HtmlReport); the lines are saved to the output file
// (each ended by CR LF, the file replaced only when complete; its folder made when missing).
// The file macros may use the output folder, the model's folder and fileAccessFolders. Script
// macros run with the given languages and write to the log. Failures writing the file raise
// EVeltrandError.
THtmlTemplateReportResult RunHtmlTemplateReport(
    TModel& model, const std::string& outputFile, TConsole& log,
    const TListScriptLang* languages = nullptr,
    const std::vector<std::string>& fileAccessFolders = {});
