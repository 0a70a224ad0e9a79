// The report command: a model's documentation written by a report script template, as
// the RTF and HTML report dialogs run them.
#include <filesystem>

#include "app/config/glob.h"
#include "cli/CliApp.h"
#include "cli/CliCommon.h"
#include "cli/ScriptExportImage.h"
#include "core/Template.h"
#include "core/model.h"
#include "core/tools.h"
#include "dbdef/CustomListSady.h"
#include "dbdef/ListSady.h"
#include "script/Console.h"
#include "script/report/RepHtml.h"
#include "script/report/RepRtf.h"
#include "script/report/ReportRuns.h"

namespace fs = std::filesystem;

namespace {

// The template run when --template is not given; the help text names it as the default.
constexpr const char* kDefaultReport = "DataDictionary";

// Passes the model, then the user definitions' system templates, then the definitions' system
// templates. Listing and running both call this, so a run finds the same templates that --list
// shows.
std::vector<const TTemplateList*> Sources(TGlobal& global, const TModel& model) {
  return ScriptTemplateSources(&model, &global.UserDefinitions().SystemTemplates,
                               &global.Definitions().SystemTemplates);
}

// Uses --language when given and otherwise the configured default language, trimming either one,
// so "--language ' deu '" asks for deu.
std::string LanguageOption(const TCliContext& ctx, TGlobal& global) {
  return Trim(ctx.Options.Value("--language").value_or(global.Config().DefaultLanguage()));
}

// The styles folder: the configured one, else the program folder's "styles".
std::string StyleRoot(TGlobal& global) {
  // An empty configured path counts as not configured, so the program folder's "styles" is used
  // instead.
  const std::string configured = global.Config().PathStyles();
  if (!configured.empty()) return configured;
  return (global.Folders().ProgramFolder() / "styles").string();
}

// StyleRoot and the last HTML file are set before LoadStyleTemplates is called. Both the listing
// and the HTML run prepare their report object through this, so they see the same style templates.
void PrepareHtml(TKVAO_HTML& html, TGlobal& global) {
  html.StyleRoot = StyleRoot(global);
  html.LastHtmlFile = global.Config().FileHtml();
  html.LoadStyleTemplates();
}

int ListReports(TCliContext& ctx, TGlobal& global, const TModel& model, bool rtf, bool htmlKind) {
  const auto sources = Sources(global, model);
  const std::string language = LanguageOption(ctx, global);
  for (const auto& [kind, label] :
       {std::pair{TReportKind::Rtf, "rtf"}, {TReportKind::Html, "html"}}) {
    // Skips a kind that was not asked for; RunReport passes true for both when neither --rtf nor
    // --html is given.
    if ((kind == TReportKind::Rtf && !rtf) || (kind == TReportKind::Html && !htmlKind)) continue;
    for (const TReportEntry& e : ReportEntries(sources, kind, language)) {
      std::string languages;
      for (const TTemplate* t : ReportVariants(sources, kind, e.Name))
        languages += (languages.empty() ? "" : ",") + t->LanguageWin;
      ctx.Out << label << "\t" << e.Name << "\t" << e.Caption << "\t" << languages << "\n";
    }
  }
  TKVAO_HTML html;
  PrepareHtml(html, global);
  if (htmlKind) {
    // Variants are declared from the same sources and language that a run would use, so the list
    // matches what --variant can pick.
    DeclareHtmlReportTemplates(sources, language, html, &global.ScriptLanguages());
    for (const auto& v : html.ReportTemplates())
      ctx.Out << "html-variant\t" << v->Name() << "\t" << v->Caption << "\t"
              << (v->CSS ? "style sheets" : "inline styles") << "\n";
    // These are the style templates that PrepareHtml loaded from the style root.
    for (const THtmlStyleTemplate& s : html.StyleTemplates())
      ctx.Out << "html-style\t" << s.Name << "\n";
  }
  return kExitOk;
}

// The report's log goes to stderr: stdout names the file written.
void WireLog(TConsole& log, std::ostream& err) {
  // Both callbacks end each piece with a newline and the tool's prefix, so Write text also becomes
  // a whole line on stderr. err must outlive log.
  log.OnWriteLine = [&err](const std::string& text) {
    err << "veltrand-cli: report: " << text << "\n";
  };
  log.OnWriteText = log.OnWriteLine;
}

int Outcome(const TScriptRunResult& run, const TTemplate& script, std::ostream& err) {
  if (!run.Started) throw EFailure("the report script was not run");
  if (run.Aborted) throw EFailure("the report script was stopped");
  if (!run.Failed) return kExitOk;
  err << script.Name << ":" << run.Error.Line + 1 << ":" << run.Error.Column + 1 << ": "
      << run.Error.Description << "\n";
  return kExitFailure;
}

// The HTML report's main file: FILE as given, or FOLDER/index.htm for a folder. The run
// gets it with its folder, since a name without one would land in the folder of the last
// HTML report.
std::string HtmlOutput(const std::string& output) {
  std::error_code ec;
  // A trailing slash marks a folder even before it exists, so "out/" gives "out/index.htm". With
  // the error_code overload, a failed check counts as not a folder and does not throw.
  if (fs::is_directory(output, ec) || (!output.empty() && output.back() == '/'))
    return (fs::path(output) / "index.htm").string();
  return output;
}

// An HTML report template without a script language: the template engine expands the
// template "HtmlReport" into the main file.
int RunTemplateReport(TCliContext& ctx, TGlobal& global, TModel& model, const std::string& mainFile,
                      TConsole& log) {
  // The main file is made absolute against the current directory before the engine gets it.
  const THtmlTemplateReportResult run =
      RunHtmlTemplateReport(model, fs::absolute(mainFile).string(), log, &global.ScriptLanguages(),
                            global.FileAccessFolders());
  // A stop or any error message throws, so the success line below is printed only on a clean
  // expansion.
  if (run.Stopped) throw EFailure("the report template was stopped");
  if (!run.ErrorMessage.empty()) throw EFailure(run.ErrorMessage);
  ctx.Out << "HTML report written to " << mainFile << "\n";
  return kExitOk;
}

// Reads the kind and mode, opens the model and picks the template variant. It then takes one of
// three paths: template expansion for a script-less HTML template, an RTF script run, or an HTML
// script run with a chosen variant and style.
int RunReport(TCliContext& ctx) {
  const bool rtf = ctx.Options.Has("--rtf");
  const bool html = ctx.Options.Has("--html");
  const bool list = ctx.Options.Has("--list");
  if (rtf && html) throw EUsage("choose one of --rtf and --html");
  auto global = OpenGlobal(ctx.Common);
  auto model = OpenModelFile(*global, ctx.Positional[0], false);
  // With neither kind, both are listed. With one kind, only that one: rtf || !html is false only
  // when --html alone is given.
  if (list) return ListReports(ctx, *global, *model, rtf || !html, html || !rtf);
  // This check comes after --list, so listing needs no kind.
  if (!rtf && !html) throw EUsage("choose --rtf or --html (or --list)");
  const std::string output = ctx.Options.Required("--output");
  const std::string name = Trim(ctx.Options.Value("--template").value_or(kDefaultReport));
  // A blank --template is rejected instead of falling back to DataDictionary.
  if (name.empty()) throw EUsage("--template needs a name");
  const TReportKind kind = rtf ? TReportKind::Rtf : TReportKind::Html;
  const auto sources = Sources(*global, *model);
  const std::string language = LanguageOption(ctx, *global);
  // Null when no template of this kind has this name among the sources.
  TTemplate* script = ChooseReportVariant(sources, kind, name, language);
  if (!script)
    throw EFailure(std::string("no ") + (rtf ? "RTF" : "HTML") + " report template \"" + name +
                   "\" in the model or its definition (--list shows them)");

  // The log and the export-image guard stay alive until the run returns; the guard keeps the
  // ExportImage factory installed for that time.
  TConsole log;
  WireLog(log, ctx.Err);
  TScriptExportImage exportImage(*global);
  // Language 0 means the template has no script language. Only for HTML does such a template go to
  // the template engine; an RTF template is always run as a script.
  if (!rtf && script->Language == 0)
    return RunTemplateReport(ctx, *global, *model, HtmlOutput(output), log);
  if (rtf) {
    CheckOutputFile(output, false, true);
    TKVAO_Rtf report;
    report.Portrait = !ctx.Options.Has("--landscape");
    report.Borders = !ctx.Options.Has("--no-borders");
    // Shading depends on borders, so --no-borders also turns off the grey cells, as the help says.
    report.Shading = report.Borders && !ctx.Options.Has("--no-shading");
    const int status =
        Outcome(RunRtfReport(*script, *model, report, output, log, &global->ScriptLanguages()),
                *script, ctx.Err);
    // The success line goes to stdout only for kExitOk; a script error has already gone to stderr.
    if (status == kExitOk) ctx.Out << "RTF report written to " << output << "\n";
    return status;
  }

  const std::string mainFile = HtmlOutput(output);
  TKVAO_HTML report;
  PrepareHtml(report, *global);
  DeclareHtmlReportTemplates(sources, language, report, &global->ScriptLanguages());
  // Variants that need style sheets are offered only when there are style sheets.
  const bool sheets = !report.StyleTemplates().empty();
  THTMLReportTemplate* variant = nullptr;
  // An explicitly named variant that needs style sheets fails when none were loaded, instead of
  // quietly using another variant.
  if (const auto wanted = ctx.Options.Value("--variant")) {
    variant = report.FindReportTemplate(Trim(*wanted));
    if (!variant) throw EFailure("no HTML report variant \"" + *wanted + "\" (--list shows them)");
    if (variant->CSS && !sheets)
      throw EFailure("the variant \"" + *wanted + "\" needs style sheets, and none were found in " +
                     report.StyleRoot);
  } else {
    // Without --variant, the first declared variant that can be used with the loaded sheets is
    // taken. If none qualifies, variant stays null and CSS stays off.
    for (const auto& v : report.ReportTemplates())
      if (!v->CSS || sheets) {
        variant = v.get();
        break;
      }
  }
  report.CurrentReportTemplate = variant;
  // CSS follows the chosen variant, so --style is read and checked only for a style-sheet variant
  // and is ignored otherwise.
  report.CSS = variant && variant->CSS;
  if (report.CSS) {
    const std::string style = Trim(ctx.Options.Value("--style").value_or(""));
    if (!style.empty() && !report.FindStyleTemplate(style))
      throw EFailure("no HTML style \"" + style + "\" in " + report.StyleRoot +
                     " (--list shows them)");
    // An empty CSSName leaves the style to the report template.
    report.CSSName = style;
  }
  const int status = Outcome(RunHtmlReport(*script, *model, report, fs::absolute(mainFile).string(),
                                           log, &global->ScriptLanguages()),
                             *script, ctx.Err);
  if (status == kExitOk) ctx.Out << "HTML report written to " << mainFile << "\n";
  return status;
}

}  // namespace

// Each option entry pairs a name with its short form (-o for --output) and whether it takes a
// value; RunReport reads the MODEL argument as Positional[0].
void AddReportCommand(std::map<std::string, TCommand>& commands) {
  commands["report"] = {
      "write a model's documentation as an RTF or HTML report",
      "veltrand-cli report MODEL --rtf|--html -o FILE|FOLDER [--template NAME] [options]\n"
      "veltrand-cli report MODEL --list [--rtf|--html]\n"
      "\n"
      "Runs a report script template of the model or of its database definition (the\n"
      "model's own first, then the user definition's, the definition's, the user system\n"
      "and the system templates), DataDictionary by default, in the variant of the\n"
      "current language, else \"enu\". An RTF report is written to FILE; an HTML report\n"
      "to FILE and the frame files beside it, or to FOLDER/index.htm, with the style\n"
      "sheet and its images. An HTML report template without a script language has\n"
      "the template HtmlReport expanded into FILE (or FOLDER/index.htm); a template\n"
      "error fails with its message and writes nothing. The script's log goes to\n"
      "stderr; a script error goes to stderr as NAME:LINE:COLUMN: message, with exit\n"
      "status 1. The shipped HTML data dictionary draws the diagram with an image map\n"
      "whose entities link to their descriptions.\n"
      "\n"
      "  --rtf, --html      the kind of report\n"
      "  -o, --output FILE|FOLDER  where the report goes\n"
      "  --template NAME    the report template to run\n"
      "  --language CODE    the language variant to prefer (as \"deu\")\n"
      "  --list             list the report templates, HTML variants and styles\n"
      "  --landscape        RTF: landscape pages\n"
      "  --no-borders       RTF: tables without frames (and without grey cells)\n"
      "  --no-shading       RTF: head cells not in grey\n"
      "  --variant NAME     HTML: the report variant (the first offered by default)\n"
      "  --style NAME       HTML: the style sheet of a variant that uses style sheets\n"
      "                     (by default the report template's own choice)\n",
      {{"--rtf", nullptr, false},
       {"--html", nullptr, false},
       {"--output", "-o", true},
       {"--template", nullptr, true},
       {"--language", nullptr, true},
       {"--list", nullptr, false},
       {"--landscape", nullptr, false},
       {"--no-borders", nullptr, false},
       {"--no-shading", nullptr, false},
       {"--variant", nullptr, true},
       {"--style", nullptr, true}},
      1,
      1,
      RunReport};
}
