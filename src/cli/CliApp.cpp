/*
 * Dispatches one veltrand-cli invocation to a single subcommand. RunCli installs a console
 * interaction for the duration of the run. It reads the common options, --help and --version that
 * come before the command name, then looks the command up in the table that Commands builds once
 * from each group. The command's arguments, with the earlier common options placed first, go to
 * ParseCommandLine and then to the command's Run. EUsage becomes exit status 2 with a hint to
 * --help, and any other exception becomes status 1.
 */
#include "cli/CliApp.h"

#include <algorithm>
#include <map>

#include "cli/CliCommon.h"
#include "cli/CliInteraction.h"

namespace {

constexpr const char* kProgram = "veltrand-cli";

const std::map<std::string, TCommand>& Commands() {
  // Built once; the map keeps the names sorted, so the help lists the commands alphabetically.
  static const std::map<std::string, TCommand> commands = [] {
    std::map<std::string, TCommand> all;
    AddModelCommands(all);
    AddGenerateCommand(all);
    AddExportImageCommand(all);
    AddScriptCommands(all);
    AddReportCommand(all);
    AddLayoutCommand(all);
    return all;
  }();
  return commands;
}

const char* kCommonHelp =
    "Common options:\n"
    "  --definitions FILE        database definition file (replaces the program folder's)\n"
    "  --user-definitions FILE   user definition file (replaces the configured one)\n"
    "  --config-home DIR         folder of the user settings\n"
    "  -h, --help                show help\n"
    "\n"
    "Exit status: 0 success, 1 failure, 2 wrong usage. Messages go to stderr.\n";

void PrintHelp(std::ostream& out) {
  out << "Usage: " << kProgram << " COMMAND [options] [arguments]\n"
      << "       " << kProgram << " --version\n\n"
      << "Commands:\n";
  // The summaries line up after the longest command name.
  std::size_t width = 0;
  for (const auto& entry : Commands()) width = std::max(width, entry.first.size());
  // If the longest name is 8 characters, a name of 6 gets 4 spaces, so every summary starts after
  // 12 characters.
  for (const auto& [name, cmd] : Commands())
    out << "  " << name << std::string(width + 2 - name.size(), ' ') << cmd.Summary << "\n";
  out << "\n"
      << kCommonHelp << "\nRun '" << kProgram << " COMMAND --help' for a command's options.\n";
}

bool IsCommonOptionWithValue(const std::string& a) {
  return a == "--definitions" || a == "--user-definitions" || a == "--config-home";
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  TCliInteraction interaction(err);
  SetUserInteraction(&interaction);
  // Resets the interaction on every way out, exceptions included, so nothing keeps pointing at the
  // local interaction.
  struct TRestore {
    ~TRestore() { SetUserInteraction(nullptr); }
  } restore;

  try {
    // Before the command: common options, --help and --version only.
    std::size_t i = 1;
    std::vector<std::string> commonBefore;
    bool help = false;
    for (; i < args.size(); ++i) {
      const std::string& a = args[i];
      // --version answers at once, even when other options come before it.
      if (a == "--version") {
        out << kProgram << " " << VELTRAND_VERSION_TEXT << "\n";
        return kExitOk;
      }
      if (a == "-h" || a == "--help") {
        help = true;
      } else if (IsCommonOptionWithValue(a)) {
        commonBefore.push_back(a);
        if (i + 1 >= args.size()) throw EUsage(a + " needs a value");
        commonBefore.push_back(args[++i]);
      } else if (a.rfind("--", 0) == 0 && IsCommonOptionWithValue(a.substr(0, a.find('=')))) {
        commonBefore.push_back(a);
      } else if (a.size() > 1 && a[0] == '-') {
        throw EUsage("unknown option " + a);
      } else {
        break;
      }
    }
    if (i >= args.size()) {
      if (help) {
        PrintHelp(out);
        return kExitOk;
      }
      throw EUsage("missing command");
    }
    const std::string& command = args[i];
    auto it = Commands().find(command);
    if (it == Commands().end()) throw EUsage("unknown command " + command);
    // Common options given before the command go ahead of the command's own arguments, so a value
    // repeated after the command overrides the earlier one.
    std::vector<std::string> rest(commonBefore);
    rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
    // --help before the command, or anywhere among its arguments, prints that command's usage
    // instead of running it.
    if (help || std::find_if(rest.begin(), rest.end(), [](const std::string& a) {
                  return a == "-h" || a == "--help";
                }) != rest.end()) {
      out << "Usage: " << it->second.Usage << "\n" << kCommonHelp;
      return kExitOk;
    }
    TCliContext ctx{{}, {}, {}, out, err};
    ParseCommandLine(it->second, rest, ctx);
    return it->second.Run(ctx);
  } catch (const EUsage& e) {
    err << kProgram << ": " << e.what() << " (try '" << kProgram << " --help')\n";
    return kExitUsage;
  } catch (const std::exception& e) {
    // An error raised by any layer, shown once.
    err << kProgram << ": error: " << e.what() << "\n";
    return kExitFailure;
  }
}
