// The generate command: the SQL script of a model, starting from the model's own
// generation defaults.
#include <algorithm>
#include <unordered_set>

#include "app/config/glob.h"
#include "cli/CliApp.h"
#include "cli/CliCommon.h"
#include "cli/ScriptExportImage.h"
#include "core/SubmodItem.h"
#include "core/model.h"
#include "gen/GenerationRun.h"
#include "platform/RealPath.h"
#include "platform/UserInteraction.h"
#include "script/ScriptRuns.h"
#include "script/TemplateScriptRunner.h"

namespace fs = std::filesystem;

namespace {

TCaseConversion CaseOption(const std::string& text) {
  if (SameText(text, "preserve")) return TCaseConversion::Preserve;
  if (SameText(text, "upper")) return TCaseConversion::Upper;
  if (SameText(text, "lower")) return TCaseConversion::Lower;
  throw EUsage("--case takes preserve, upper or lower, not \"" + text + "\"");
}

// The "--option NAME=0|1" settings, checked for their form before any file is read.
std::vector<std::pair<std::string, bool>> OptionSettings(const std::vector<std::string>& settings) {
  std::vector<std::pair<std::string, bool>> parsed;
  for (const std::string& setting : settings) {
    const std::size_t eq = setting.find('=');
    const std::string value = eq == std::string::npos ? "" : Trim(setting.substr(eq + 1));
    const std::string name = eq == std::string::npos ? "" : Trim(setting.substr(0, eq));
    if (name.empty() || (value != "0" && value != "1"))
      throw EUsage("--option takes NAME=0 or NAME=1, not \"" + setting + "\"");
    parsed.emplace_back(name, value == "1");
  }
  return parsed;
}

// Applies the settings. A switch the model's database cannot serve is left off and
// reported, since its templates would not honour it.
void ApplyOptionSettings(TGenerationOptions& options, TModel& model,
                         const std::vector<std::pair<std::string, bool>>& settings) {
  for (const auto& [name, on] : settings) {
    if (!SetGenerationOption(options, name, on)) {
      std::string known;
      for (const std::string& n : GenerationOptionNames()) known += (known.empty() ? "" : ", ") + n;
      throw EFailure("unknown generation option \"" + name + "\"; the options are " + known);
    }
    if (on && !GenerationOptionEnabled(model, name)) {
      SetGenerationOption(options, name, false);
      UserInteraction().ShowMessage(TMessageKind::Warning,
                                    name + " is not supported by the model's database; left off",
                                    mbOK);
    }
  }
}

// The object of a list whose name matches, trimmed and in any letter case, as the
// designer compares names; none when there is none.
template <class TList>
auto FindNamed(const TList& list, const std::string& name) -> decltype(*list.begin()) {
  for (auto* item : list)
    if (SameText(item->Name, name)) return item;
  return nullptr;
}

// Narrows the entities checked for generation to those named and to those shown in the
// submodel. An unknown name is an error rather than an empty script.
void SelectEntities(TGenerationOptions& options, TModel& model, const TParsedOptions& parsed) {
  if (std::optional<std::string> list = parsed.Value("--entities")) {
    std::unordered_set<std::int32_t> named;
    for (const std::string& name : CommaList(*list)) {
      TEntity* entity = FindNamed(model.Entities, name);
      if (!entity) throw EFailure("the model has no entity \"" + name + "\"");
      named.insert(entity->ID);
    }
    if (named.empty()) throw EUsage("--entities needs at least one entity name");
    std::erase_if(options.CheckedEntities, [&](std::int32_t id) { return named.count(id) == 0; });
  }
  if (std::optional<std::string> name = parsed.Value("--submodel")) {
    TSubmodel* submodel = FindNamed(model.Submodels, *name);
    if (!submodel) throw EFailure("the model has no submodel \"" + *name + "\"");
    std::unordered_set<std::int32_t> shown;
    for (const Tsubmod_item* item : model.SubmodItems)
      if (item->SubmodelId == submodel->ID && item->ObjectType == otEntity)
        shown.insert(item->ObjectId);
    std::erase_if(options.CheckedEntities, [&](std::int32_t id) { return shown.count(id) == 0; });
  }
}

// The folders of "--allow-file-access", made absolute; each must be an existing folder.
std::vector<std::string> AllowedFolders(const std::vector<std::string>& folders) {
  std::vector<std::string> absolute;
  for (const std::string& folder : folders) {
    std::error_code ec;
    if (Trim(folder).empty() || !fs::is_directory(folder, ec))
      throw EFailure("--allow-file-access names no folder: \"" + folder + "\"");
    absolute.push_back(fs::absolute(folder).string());
  }
  return absolute;
}

// Without -o the script is written only inside the model's folder. A model without a
// script name, or with the configured default that a new model is given, gets that file
// name beside the model; any other stored name must lead into the model's folder, after
// links and ".." are resolved, or -o has to say where the script goes.
std::string ScriptBesideModel(const TModel& model, const TGlobal& global) {
  const fs::path folder = fs::absolute(model.FileName).parent_path();
  const std::string stored = Trim(model.ScriptFileName);
  if (stored.empty()) return (folder / TGlobal::kDefaultScriptFile).string();
  if (stored == Trim(global.Config().FileScript()))
    return (folder / fs::path(stored).filename()).string();
  const fs::path target = fs::path(stored).is_relative() ? folder / stored : fs::path(stored);
  if (!RealPathIsWithin(target, folder)) {
    throw EFailure("the model's script file \"" + stored + "\" lies outside the model's folder " +
                   folder.string() + "; -o names where the script goes");
  }
  return target.string();
}

int RunGenerate(TCliContext& ctx) {
  const TParsedOptions& parsed = ctx.Options;
  const TCaseConversion conversion = CaseOption(parsed.Value("--case").value_or("preserve"));
  const auto settings = OptionSettings(parsed.All("--option"));
  const std::vector<std::string> allowed = AllowedFolders(parsed.All("--allow-file-access"));
  auto global = OpenGlobal(ctx.Common);
  auto model = OpenModelFile(*global, ctx.Positional[0]);

  TGenerationOptions options = GenerationOptionsFromModel(*model);
  options.Case = conversion;
  if (parsed.Has("--all-options")) SwitchOnAllSupportedOptions(options, *model);
  ApplyOptionSettings(options, *model, settings);
  if (!parsed.Has("--all-options") && settings.empty() && !AnyGenerationSwitchOn(options)) {
    SwitchOnAllSupportedOptions(options, *model);
    UserInteraction().ShowMessage(
        TMessageKind::Information,
        "the model has no generation option switched on; generating with all supported options",
        mbOK);
  }
  SelectEntities(options, *model, parsed);

  // An explicit output name is relative to the current folder; without one the script
  // goes into the model's folder (ScriptBesideModel).
  const std::optional<std::string> output = parsed.Value("--output");
  const bool toStdout = output && *output == "-";
  if (output && !toStdout) {
    options.FileName = fs::absolute(*output).string();
  } else if (!toStdout) {
    options.FileName = ScriptBesideModel(*model, *global);
  } else {
    // Standard output has no folder: the output folder that templates may use is the
    // model's, whatever script name the model stores.
    options.FileName =
        (fs::absolute(model->FileName).parent_path() / TGlobal::kDefaultScriptFile).string();
  }
  if (!toStdout) CheckOutputFile(options.FileName, false, true);
  options.FileAccessFolders = global->FileAccessFolders();
  options.FileAccessFolders.insert(options.FileAccessFolders.end(), allowed.begin(), allowed.end());

  TTextMessagePane pane;
  TGenerationRun run(*model, &pane);
  run.Options = std::move(options);
  // Script templates run through the scripting host; their log goes to stderr.
  TScriptExportImage exportImage(*global);
  TTemplateScriptRunner scripts(&global->ScriptLanguages());
  scripts.Log.OnWriteLine = [&ctx](const std::string& text) {
    ctx.Err << "veltrand-cli: script: " << text << "\n";
  };
  scripts.Log.OnWriteText = scripts.Log.OnWriteLine;
  run.Generator().SetScriptRunner(&scripts);
  // The model is verified first; its lines go to stderr. Errors ask whether to generate
  // anyway, which the command-line answers No unless --force says Yes.
  const bool force = parsed.Has("--force");
  run.Options.CheckScript = true;
  run.Verify = [&](TModel& m, std::vector<std::string>& messages) {
    const bool clean =
        PreGenerationCheck(m, messages,
                           ScriptTemplateSources(&m, &global->UserDefinitions().SystemTemplates,
                                                 &global->Definitions().SystemTemplates),
                           global->Config().DefaultLanguage(), &global->ScriptLanguages(),
                           global->Config().ExpertsOnly());
    if (clean) return false;
    for (const std::string& line : messages) ctx.Err << "veltrand-cli: verify: " << line << "\n";
    if (force) {
      ctx.Err << "veltrand-cli: the model has verification errors; generating anyway (--force)\n";
      messages.clear();
      return false;
    }
    return true;
  };
  if (toStdout) {
    run.WriteLines = [&](const TStrings& lines) {
      for (const std::string& line : lines) ctx.Out << line << "\r\n";
      ctx.Out.flush();
    };
  }
  const TGenerationResult result = run.Run();
  switch (result.Outcome) {
    case TGenerationOutcome::Saved:
      break;
    case TGenerationOutcome::Failed:
      // The template error with the templates it came through, then the outcome.
      ShowErrorMessage(result.ErrorMessage);
      throw EFailure("the script was not generated");
    case TGenerationOutcome::Stopped:
    case TGenerationOutcome::Declined:
      throw EFailure("the generation stopped; the script was not written");
    case TGenerationOutcome::NotSaved:
      ShowErrorMessage(result.ErrorMessage);
      throw EFailure("the script was not written");
  }
  for (const std::string& line : SplitLines(pane.Text))
    if (!Trim(line).empty()) ctx.Err << "veltrand-cli: " << line << "\n";
  if (!toStdout) ctx.Out << "Script written to " << result.FileName << "\n";
  return kExitOk;
}

}  // namespace

void AddGenerateCommand(std::map<std::string, TCommand>& commands) {
  commands["generate"] = {
      "generate the SQL script of a model",
      "veltrand-cli generate MODEL [-o FILE|-] [--all-options] [--option NAME=0|1 ...]\n"
      "                      [--case preserve|upper|lower] [--entities NAME,...]\n"
      "                      [--submodel NAME] [common options]\n"
      "\n"
      "Generates the script with the model's own generation defaults as the starting\n"
      "point. When the model has no option switched on and none is given, every\n"
      "option the model's database supports is switched on (said on stderr).\n"
      "\n"
      "  -o, --output FILE|-    the script file (default: the model's script file,\n"
      "                         beside the model); '-' writes the script to stdout\n"
      "  --all-options          switch on every option the database supports\n"
      "  --option NAME=0|1      set one option by its variable, e.g.\n"
      "                         LDROPTABLEGENER=1; may be repeated and follows\n"
      "                         --all-options\n"
      "  --case MODE            letter case of the script: preserve, upper, lower\n"
      "  --entities NAME,...    generate only these entities\n"
      "  --submodel NAME        generate only the entities shown in this submodel\n"
      "  --allow-file-access DIR  let templates read and write files in DIR too;\n"
      "                         may be repeated\n"
      "  --force                generate even when the verification reports errors\n"
      "\n"
      "The model is verified first (its \"Verification\" script template, as\n"
      "'veltrand-cli verify' runs it). When that reports errors, they are printed on\n"
      "stderr and nothing is generated unless --force is given.\n"
      "\n"
      "Templates read and write files (INCLUDEFROMFILE, TEMPLATEFROMFILE,\n"
      "TEMPLATETOFILE) only in the model's folder, the output folder, the folders\n"
      "of the definition files, the folders of the FileAccessFolders setting and\n"
      "those of --allow-file-access. Without -o the script is written only inside\n"
      "the model's folder.\n",
      {{"--output", "-o", true},
       {"--all-options", nullptr, false},
       {"--option", nullptr, true, true},
       {"--case", nullptr, true},
       {"--entities", nullptr, true},
       {"--submodel", nullptr, true},
       {"--allow-file-access", nullptr, true, true},
       {"--force", nullptr, false}},
      1,
      1,
      RunGenerate};
}
