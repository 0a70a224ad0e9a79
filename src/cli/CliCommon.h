#pragma once
// What the subcommands of veltrand-cli share: the parsed command line, the two error
// classes that choose the exit status, opening the global context, finding a database
// and reading and writing model files with the checks a command-line run needs.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/VeltrandError.h"

class TGlobal;
class TModel;
class TModelDef;

// Wrong usage: exit status 2.
class EUsage : public EVeltrandError {
 public:
  using EVeltrandError::EVeltrandError;
};

// A failure of the work itself (bad input, unwritable output): exit status 1.
class EFailure : public EVeltrandError {
 public:
  using EVeltrandError::EVeltrandError;
};

// An option a subcommand accepts.
struct TOptionSpec {
  const char* Name;   // "--database"
  const char* Short;  // "-o", or nullptr
  bool TakesValue;
  bool Repeatable = false;
};

// The options given to one subcommand; a flag is stored with an empty value.
class TParsedOptions {
 public:
  void Add(const std::string& name, std::string value) {
    m_Values[name].push_back(std::move(value));
  }
  bool Has(const std::string& name) const { return m_Values.count(name) != 0; }
  // The value of a single-valued option, or none.
  std::optional<std::string> Value(const std::string& name) const;
  // The value of an option the command cannot do without; EUsage when missing.
  std::string Required(const std::string& name) const;
  // Every value of a repeatable option, in command-line order.
  std::vector<std::string> All(const std::string& name) const;

 private:
  std::map<std::string, std::vector<std::string>> m_Values;
};

// Options every subcommand takes.
struct TCommonOptions {
  std::optional<std::string> Definitions;
  std::optional<std::string> UserDefinitions;
  std::optional<std::string> ConfigHome;
};

struct TCliContext {
  TCommonOptions Common;
  TParsedOptions Options;
  std::vector<std::string> Positional;
  std::ostream& Out;
  std::ostream& Err;
};

struct TCommand {
  const char* Summary;
  const char* Usage;
  std::vector<TOptionSpec> Options;
  // The number of positional arguments the command takes.
  std::size_t MinArgs;
  std::size_t MaxArgs;
  std::function<int(TCliContext&)> Run;
};

// The commands of each group, merged into the program's command table.
void AddModelCommands(std::map<std::string, TCommand>& commands);
void AddGenerateCommand(std::map<std::string, TCommand>& commands);
void AddExportImageCommand(std::map<std::string, TCommand>& commands);
void AddScriptCommands(std::map<std::string, TCommand>& commands);
void AddReportCommand(std::map<std::string, TCommand>& commands);
void AddLayoutCommand(std::map<std::string, TCommand>& commands);

// Parses the arguments after the command name into ctx (common options, the command's
// options in "--name value", "--name=value" and "-o value" forms, positional
// arguments). "-" alone is a positional argument. Raises EUsage.
void ParseCommandLine(const TCommand& command, const std::vector<std::string>& args,
                      TCliContext& ctx);

// The items of a comma-separated option value, trimmed, without empty ones.
std::vector<std::string> CommaList(const std::string& text);

// Creates the global context with the configuration and the definitions that the
// options name; writes nothing outside the settings folder.
std::unique_ptr<TGlobal> OpenGlobal(const TCommonOptions& options);

// The database offered for new models whose ID (digits) or name (any letter case) is
// given; EFailure naming the choices when there is none.
TModelDef& FindDatabase(TGlobal& global, const std::string& idOrName);
// "101 PostgreSQL 15".
std::string DatabaseText(TGlobal& global, int databaseId);

// Opens a model file bound to its database's definition (OpenModel); EFailure for a
// missing, unreadable or malformed file or a folder, naming the file. Without
// `needDefinition` a model whose database has no definition here is opened unbound.
std::unique_ptr<TModel> OpenModelFile(TGlobal& global, const std::string& fileName,
                                      bool needDefinition = true);

// Checks an output file name before any work is done: the name is not empty and not a
// folder and its folder exists; when the file exists it must be writable, and a model
// file is only replaced when `replace` is set. EFailure otherwise.
void CheckOutputFile(const std::filesystem::path& file, bool isModel, bool replace);

// Saves the model in the form the file name's extension names (".qex" XML, else
// binary) and reports the file on `out`. EFailure when nothing was written.
void WriteModelFile(TGlobal& global, TModel& model, const std::string& fileName, std::ostream& out);
// Says which form a file name that is neither ".qex" nor ".qel" gets, since only the
// ".qex" extension chooses the XML form.
void NoteBinaryForm(const std::string& fileName);
// The ID of the submodel of that name (trimmed, any letter case); EFailure naming the
// submodels there are.
int SubmodelIdByName(const TModel& model, const std::string& name);
