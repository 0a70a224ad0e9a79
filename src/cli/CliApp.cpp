#include "cli/CliApp.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "app/config/glob.h"
#include "cli/CliInteraction.h"
#include "dbdef/ModelDefs.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kProgram = "veltrand-cli";

// Options every subcommand takes.
struct TCommonOptions {
  std::optional<std::string> Definitions;
  std::optional<std::string> UserDefinitions;
  std::optional<std::string> ConfigHome;
};

struct TCliContext {
  TCommonOptions Common;
  std::vector<std::string> Positional;
  std::ostream& Out;
  std::ostream& Err;
};

class EUsage : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TCommand {
  const char* Summary;
  const char* Usage;
  std::function<int(TCliContext&)> Run;
};

// Creates the global context with the configuration and the definitions that the
// options name; writes nothing outside the settings folder.
std::unique_ptr<TGlobal> OpenGlobal(const TCommonOptions& options) {
  if (options.ConfigHome) {
    fs::create_directories(*options.ConfigHome);
    ::setenv("VELTRAND_CONFIG_HOME", options.ConfigHome->c_str(), 1);
  }
  auto global = std::make_unique<TGlobal>();
  global->SetCreateFolders(false);
  global->Load();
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
  if (!global->LoadDefinitions()) throw EFailure("the database definitions could not be loaded");
  return global;
}

int RunDatabases(TCliContext& ctx) {
  if (!ctx.Positional.empty()) throw EUsage("databases takes no arguments");
  auto global = OpenGlobal(ctx.Common);
  for (const TModelDef* def : global->Definitions().ShownDefinitions(global->UserDefinitions()))
    ctx.Out << def->ID << "\t" << def->Name << "\n";
  return kExitOk;
}

const std::map<std::string, TCommand>& Commands() {
  static const std::map<std::string, TCommand> commands = {
      {"databases",
       {"list the target databases offered for new models",
        "veltrand-cli databases [common options]\n"
        "\n"
        "Prints the identifier and the name of each target database, one a line,\n"
        "separated by a tab.\n",
        RunDatabases}},
  };
  return commands;
}

const char* kCommonHelp =
    "Common options:\n"
    "  --definitions FILE        database definition file (replaces the program folder's)\n"
    "  --user-definitions FILE   user definition file (replaces the configured one)\n"
    "  --config-home DIR         folder of the user settings\n"
    "  -h, --help                show help\n";

void PrintHelp(std::ostream& out) {
  out << "Usage: " << kProgram << " COMMAND [options] [arguments]\n"
      << "       " << kProgram << " --version\n\n"
      << "Commands:\n";
  for (const auto& [name, cmd] : Commands()) {
    out << "  " << name;
    for (std::size_t i = name.size(); i < 12; ++i) out << ' ';
    out << cmd.Summary << "\n";
  }
  out << "\n" << kCommonHelp << "\nRun '" << kProgram << " COMMAND --help' for a command's options.\n";
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  TCliInteraction interaction(err);
  SetUserInteraction(&interaction);
  struct TRestore {
    ~TRestore() { SetUserInteraction(nullptr); }
  } restore;

  std::string command;
  bool help = false;
  TCliContext ctx{{}, {}, out, err};
  try {
    for (std::size_t i = 1; i < args.size(); ++i) {
      const std::string& a = args[i];
      auto value = [&](const char* option) {
        if (i + 1 >= args.size()) throw EUsage(std::string(option) + " needs a value");
        return args[++i];
      };
      if (a == "--version") {
        out << kProgram << " " << VELTRAND_VERSION_TEXT << "\n";
        return kExitOk;
      } else if (a == "-h" || a == "--help") {
        help = true;
      } else if (a == "--definitions") {
        ctx.Common.Definitions = value("--definitions");
      } else if (a == "--user-definitions") {
        ctx.Common.UserDefinitions = value("--user-definitions");
      } else if (a == "--config-home") {
        ctx.Common.ConfigHome = value("--config-home");
      } else if (a.size() > 1 && a[0] == '-') {
        throw EUsage("unknown option " + a);
      } else if (command.empty()) {
        command = a;
      } else {
        ctx.Positional.push_back(a);
      }
    }
    if (command.empty()) {
      if (help) {
        PrintHelp(out);
        return kExitOk;
      }
      throw EUsage("missing command");
    }
    auto it = Commands().find(command);
    if (it == Commands().end()) throw EUsage("unknown command " + command);
    if (help) {
      out << "Usage: " << it->second.Usage << "\n" << kCommonHelp;
      return kExitOk;
    }
    return it->second.Run(ctx);
  } catch (const EUsage& e) {
    err << kProgram << ": " << e.what() << " (try '" << kProgram << " --help')\n";
    return kExitUsage;
  } catch (const std::exception& e) {
    err << kProgram << ": error: " << e.what() << "\n";
    return kExitFailure;
  }
}
