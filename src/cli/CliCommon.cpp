/*
 * Holds the helpers that the veltrand-cli subcommands share. TParsedOptions keeps each option's
 * values in command-line order. ParseCommandLine fills it, together with a TCliContext's common
 * options and positional arguments, from a command's TOptionSpec list. OpenModelFile, FindDatabase
 * and WriteModelFile work on a TGlobal such as the one OpenGlobal returns with configuration and
 * definitions loaded. Problems with the input are raised as EUsage and failures of the work as
 * EFailure, which RunCli turns into exit statuses.
 */
#include "cli/CliCommon.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "app/config/ModelStorage.h"
#include "app/config/glob.h"
#include "core/Submodel.h"
#include "core/model.h"
#include "core/tools.h"
#include "dbdef/ModelDefs.h"
#include "files/ModelFiles.h"
#include "platform/UserInteraction.h"

namespace fs = std::filesystem;

std::optional<std::string> TParsedOptions::Value(const std::string& name) const {
  auto it = m_Values.find(name);
  if (it == m_Values.end()) return std::nullopt;
  // A repeated option yields its last value, e.g. --out a --out b gives b.
  return it->second.back();
}

std::string TParsedOptions::Required(const std::string& name) const {
  std::optional<std::string> v = Value(name);
  if (!v) throw EUsage("missing " + name);
  return *v;
}

std::vector<std::string> TParsedOptions::All(const std::string& name) const {
  auto it = m_Values.find(name);
  // Returns a copy; an option that was never given yields an empty list.
  return it == m_Values.end() ? std::vector<std::string>{} : it->second;
}

void ParseCommandLine(const TCommand& command, const std::vector<std::string>& args,
                      TCliContext& ctx) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    std::optional<std::string> inlineValue;
    // Only long options are split at '=': "--out=x.qex" becomes "--out" with the value x.qex,
    // while "-o=x" stays whole and is rejected as an unknown option.
    if (a.rfind("--", 0) == 0) {
      const std::size_t eq = a.find('=');
      if (eq != std::string::npos) {
        inlineValue = a.substr(eq + 1);
        a.resize(eq);
      }
    }
    // Uses the inline value when there is one, else consumes the next argument, so in "--out -"
    // the "-" is the value.
    const auto value = [&]() -> std::string {
      if (inlineValue) return *inlineValue;
      if (i + 1 >= args.size()) throw EUsage(a + " needs a value");
      return args[++i];
    };
    // Common options are accepted anywhere among the arguments, and a later one replaces an
    // earlier one.
    if (a == "--definitions") {
      ctx.Common.Definitions = value();
      continue;
    }
    if (a == "--user-definitions") {
      ctx.Common.UserDefinitions = value();
      continue;
    }
    if (a == "--config-home") {
      ctx.Common.ConfigHome = value();
      continue;
    }
    // A lone "-" and anything not starting with '-' are positional arguments.
    if (a.size() < 2 || a[0] != '-') {
      ctx.Positional.push_back(a);
      continue;
    }
    const TOptionSpec* spec = nullptr;
    for (const TOptionSpec& s : command.Options)
      if (a == s.Name || (s.Short && a == s.Short)) spec = &s;
    if (!spec) throw EUsage("unknown option " + a);
    // The first occurrence is what makes Has true, so a second occurrence of a non-repeatable
    // option is rejected.
    if (!spec->Repeatable && ctx.Options.Has(spec->Name))
      throw EUsage(std::string(spec->Name) + " given more than once");
    if (spec->TakesValue) {
      ctx.Options.Add(spec->Name, value());
    } else {
      if (inlineValue) throw EUsage(std::string(spec->Name) + " takes no value");
      // A flag is stored with an empty value; only its presence matters.
      ctx.Options.Add(spec->Name, "");
    }
  }
  if (ctx.Positional.size() < command.MinArgs) throw EUsage("missing argument");
  // E.g. with MaxArgs 1 and the positional arguments a and b, the message names b, the first extra
  // one.
  if (ctx.Positional.size() > command.MaxArgs)
    throw EUsage("unexpected argument " + ctx.Positional[command.MaxArgs]);
}

// Items of a comma-separated list, trimmed, without empty ones.
TStrings CommaList(const std::string& text) {
  TStrings items;
  std::size_t start = 0;
  // start can equal the size after a trailing comma, so the loop runs once more and finds an empty
  // item to skip; e.g. "a,,b ," gives a and b.
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    std::string item = Trim(text.substr(start, comma - start));
    if (!item.empty()) items.push_back(std::move(item));
    start = comma + 1;
  }
  return items;
}

std::unique_ptr<TGlobal> OpenGlobal(const TCommonOptions& options) {
  if (options.ConfigHome) {
    // The folder and the variable are set up before TGlobal is created and loaded, so the setting
    // is already in place when that happens.
    fs::create_directories(*options.ConfigHome);
    ::setenv("VELTRAND_CONFIG_HOME", options.ConfigHome->c_str(), 1);
  }
  auto global = std::make_unique<TGlobal>();
  global->SetCreateFolders(false);
  global->Load();
  // The file overrides are applied after Load and before LoadDefinitions, as absolute paths, so
  // they replace the configured names for this run.
  if (options.Definitions) {
    if (!fs::is_regular_file(*options.Definitions))
      throw EFailure("definition file not found: " + *options.Definitions);
    global->Config().SetFileDef(fs::absolute(*options.Definitions).string());
  }
  if (options.UserDefinitions) {
    if (!fs::is_regular_file(*options.UserDefinitions))
      throw EFailure("user definition file not found: " + *options.UserDefinitions);
    global->Config().SetFileDefsAlter(fs::absolute(*options.UserDefinitions).string());
  }
  try {
    global->LoadDefinitions();
  } catch (const EVeltrandError& e) {
    // The cause, then what it means for the command.
    ShowErrorMessage(e.what());
    throw EFailure("the database definitions could not be loaded");
  }
  return global;
}

TModelDef& FindDatabase(TGlobal& global, const std::string& idOrName) {
  const std::string wanted = Trim(idOrName);
  // All digits means an ID, e.g. "101" matches ID 101, while "pg 15" is matched by its trimmed
  // name in any letter case; an empty string goes by name.
  const bool byId = !wanted.empty() && wanted.find_first_not_of("0123456789") == std::string::npos;
  std::string choices;
  for (TModelDef* def : global.Definitions().ShownDefinitions(global.UserDefinitions())) {
    if (byId ? std::to_string(def->ID) == wanted : SameText(Trim(def->Name), wanted)) return *def;
    // The list of choices is used only when nothing matches, and by then it names every shown
    // definition.
    choices += (choices.empty() ? "" : ", ") + std::to_string(def->ID) + " (" + def->Name + ")";
  }
  throw EFailure("unknown database \"" + idOrName + "\"; the databases are " +
                 (choices.empty() ? std::string("none") : choices));
}

std::string DatabaseText(TGlobal& global, int databaseId) {
  // Searches every loaded definition, not only the shown ones that FindDatabase offers.
  for (TModelDef* def : global.Definitions())
    if (def->ID == databaseId) return std::to_string(databaseId) + " " + def->Name;
  return std::to_string(databaseId) + " (no definition of this database is installed)";
}

std::unique_ptr<TModel> OpenModelFile(TGlobal& global, const std::string& fileName,
                                      bool needDefinition) {
  std::error_code ec;
  // The error code keeps status from throwing, so a path that cannot be examined reports as not
  // found.
  const fs::file_status st = fs::status(fileName, ec);
  if (!fs::exists(st)) throw EFailure("model file not found: " + fileName);
  if (fs::is_directory(st)) throw EFailure("not a model file but a folder: " + fileName);
  // Opening a stream checks read access before the model is created.
  if (!std::ifstream(fileName, std::ios::binary))
    throw EFailure("cannot read the model file: " + fileName);
  auto model = std::make_unique<TModel>();
  try {
    OpenModel(*model, fileName, global, {.AllowMissingDefinition = !needDefinition});
  } catch (const std::exception& e) {
    // The reader's message, with the file it came from.
    throw EFailure("cannot read the model file " + fileName + ": " + e.what());
  }
  return model;
}

void CheckOutputFile(const fs::path& file, bool isModel, bool replace) {
  // A name ending in a separator, like "out/", has an empty file name and is rejected.
  if (file.empty() || file.filename().empty()) throw EFailure("no output file name given");
  // The path is made absolute first, so a bare name checks the current folder instead of an empty
  // parent path.
  const fs::path folder = fs::absolute(file).parent_path();
  std::error_code ec;
  if (!fs::is_directory(folder, ec))
    throw EFailure("the output folder does not exist: " + folder.string());
  const fs::file_status st = fs::status(file, ec);
  if (!fs::exists(st)) return;
  if (fs::is_directory(st)) throw EFailure("the output is a folder: " + file.string());
  // Only the owner write bit is checked.
  if ((st.permissions() & fs::perms::owner_write) == fs::perms::none)
    throw EFailure("the output file is read only: " + file.string());
  // Outputs that are not models may be overwritten without --force.
  if (isModel && !replace)
    throw EFailure("the file exists: " + file.string() + " (--force replaces it)");
}

void WriteModelFile(TGlobal& global, TModel& model, const std::string& fileName,
                    std::ostream& out) {
  // No backup beside the target: the tool writes only the file it is told to write, and
  // the save replaces the target in one rename, so a failure leaves it as it was.
  model.BackupFiles = false;
  // A false result from SaveModel becomes a failure that names the file.
  if (!SaveModel(model, fileName, global)) throw EFailure("the model was not saved: " + fileName);
  out << "Model written to " << fileName << "\n";
}

int SubmodelIdByName(const TModel& model, const std::string& name) {
  std::string known;
  for (const TSubmodel* s : model.Submodels) {
    // Both names are trimmed and compared in any letter case, and the first match wins.
    if (SameText(Trim(s->Name), Trim(name))) return s->ID;
    known += (known.empty() ? "" : ", ") + ("\"" + s->Name + "\"");
  }
  throw EFailure("the model has no submodel \"" + name + "\" (it has " + known + ")");
}

void NoteBinaryForm(const std::string& fileName) {
  // XML model files and .qel files pass quietly; any other extension, e.g. .txt, gets an
  // information message through the user interaction, which during RunCli is the one built on its
  // error stream.
  if (IsXmlModelFile(fileName) || SameText(Trim(fs::path(fileName).extension().string()), ".qel"))
    return;
  UserInteraction().ShowMessage(TMessageKind::Information,
                                fileName + " is written in the binary form (only .qex is XML)",
                                mbOK);
}
