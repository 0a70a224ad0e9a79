// The commands that list databases and read, describe, rewrite and convert models.

#include "app/config/glob.h"
#include "cli/CliApp.h"
#include "cli/CliCommon.h"
#include "core/Dates.h"
#include "core/model.h"
#include "dbdef/DefinitionBinding.h"
#include "dbdef/KeptTexts.h"
#include "dbdef/ModelDefs.h"
#include "dbdef/TransferRun.h"
#include "files/ModelFiles.h"
#include "platform/UserInteraction.h"

namespace fs = std::filesystem;

namespace {

// Prints one line per definition, its ID, a tab and its name; ShownDefinitions is given the user
// definitions as well, so the list depends on both sets.
int RunDatabases(TCliContext& ctx) {
  auto global = OpenGlobal(ctx.Common);
  for (const TModelDef* def : global->Definitions().ShownDefinitions(global->UserDefinitions()))
    ctx.Out << def->ID << "\t" << def->Name << "\n";
  return kExitOk;
}

// The database is resolved before the output is checked, so an unknown database fails before the
// output file is looked at.
int RunNew(TCliContext& ctx) {
  const std::string database = ctx.Options.Required("--database");
  const std::string output = ctx.Options.Required("--output");
  auto global = OpenGlobal(ctx.Common);
  TModelDef& def = FindDatabase(*global, database);
  CheckOutputFile(output, true, ctx.Options.Has("--force"));
  // The new model is bound to the found definition's ID, built from the global model defaults and
  // both definition sets.
  auto model = NewBoundModel(global->ModelDefaults(), global->Definitions(),
                             &global->UserDefinitions(), def.ID);
  NoteBinaryForm(output);
  WriteModelFile(*global, *model, output, ctx.Out);
  return kExitOk;
}

int RunInfo(TCliContext& ctx) {
  auto global = OpenGlobal(ctx.Common);
  const std::string& file = ctx.Positional[0];
  auto model = OpenModelFile(*global, file, false);
  // Views and procedures are stored among the triggers and told apart by Type; every other type
  // counts as a trigger.
  int triggers = 0, views = 0, procedures = 0;
  for (const TTrigger* t : model->Triggers) {
    if (t->Type == ttView)
      ++views;
    else if (t->Type == ttProcedure)
      ++procedures;
    else
      ++triggers;
  }
  const TRazitko& stamp = model->Stamp;
  std::ostream& out = ctx.Out;
  // Each line is "Key: value"; the object counts come straight from the lists' Count, while
  // triggers, views and procedures use the totals above.
  out << "File: " << file << "\n"
      << "Format: " << (IsXmlModelFile(file) ? "XML" : "binary") << "\n"
      << "Database: " << DatabaseText(*global, model->DatabaseId) << "\n"
      << "Project: " << stamp.ProjectName << "\n"
      << "Model: " << stamp.ModelName << "\n"
      << "Author: " << stamp.Author << "\n"
      << "Company: " << stamp.Company << "\n"
      << "Version: " << stamp.Version << "\n"
      << "Created: " << StampDateText(stamp.Created) << "\n"
      << "Modified: " << StampDateText(stamp.Modified) << "\n"
      << "Script file: " << model->ScriptFileName << "\n"
      << "Entities: " << model->Entities.Count() << "\n"
      << "Attributes: " << model->Attributes.Count() << "\n"
      << "Relationships: " << model->Relations.Count() << "\n"
      << "Indexes: " << model->Indexes.Count() << "\n"
      << "Alternate keys: " << model->AlterKeys.Count() << "\n"
      << "User-defined types: " << model->DictTypes.Count() << "\n"
      << "Triggers: " << triggers << "\n"
      << "Views: " << views << "\n"
      << "Procedures: " << procedures << "\n"
      << "Text objects: " << model->TextObjects.Count() << "\n"
      << "Roles: " << model->UserRoles.Count() << "\n"
      << "Users: " << model->Users.Count() << "\n"
      << "Submodels: " << model->Submodels.Count() << "\n"
      << "Processes: " << model->Processes.Count() << "\n"
      << "Data stores: " << model->DataStores.Count() << "\n"
      << "Terminators: " << model->Terminators.Count() << "\n"
      << "Data flows: " << model->DataFlows.Count() << "\n";
  return kExitOk;
}

// The output is the second positional argument rather than -o, and its name alone decides the
// written form.
int RunSaveAs(TCliContext& ctx) {
  auto global = OpenGlobal(ctx.Common);
  const std::string& output = ctx.Positional[1];
  auto model = OpenModelFile(*global, ctx.Positional[0]);
  CheckOutputFile(output, true, ctx.Options.Has("--force"));
  NoteBinaryForm(output);
  WriteModelFile(*global, *model, output, ctx.Out);
  return kExitOk;
}

// The parts --without names, each the check box of the conversion it clears.
TTransferOptions TransferOptionsWithout(const std::string& list) {
  // Starts from the TTransferOptions defaults and clears one bool member per named part through a
  // pointer to member; "views,indexes" clears Views and Indexes and leaves the rest as they were.
  TTransferOptions options;
  const std::pair<const char*, bool TTransferOptions::*> parts[] = {
      {"triggers", &TTransferOptions::Triggers},
      {"indexes", &TTransferOptions::Indexes},
      {"integrity", &TTransferOptions::ReferentialIntegrity},
      {"entity-storage", &TTransferOptions::EntitiesStorage},
      {"index-storage", &TTransferOptions::IndexesStorage},
      {"procedures", &TTransferOptions::StoredProcedures},
      {"user-triggers", &TTransferOptions::UserDefinedTriggers},
      {"views", &TTransferOptions::Views},
  };
  for (const std::string& name : CommaList(list)) {
    bool found = false;
    // Names match in any letter case, and the loop does not stop at the first match.
    for (const auto& [partName, member] : parts) {
      if (SameText(name, partName)) {
        options.*member = false;
        found = true;
      }
    }
    // An unknown name is a usage error listing all eight parts, comma-joined without spaces:
    // "triggers,indexes,...".
    if (!found) {
      std::string known;
      for (const auto& part : parts) known += (known.empty() ? "" : ",") + std::string(part.first);
      throw EUsage("unknown part \"" + name + "\" for --without (one of " + known + ")");
    }
  }
  return options;
}

// For each kind of text the conversion kept in the source's dialect (the report lines
// name each text), the --without part that leaves such texts out.
void HintKeptTexts(TCliContext& ctx, const TModel& converted) {
  // The flags are indexed by each kind's numeric value, so a kind is flagged once however many of
  // its texts were kept.
  bool found[5] = {};
  for (const TKeptText& t : KeptTexts(converted)) found[static_cast<int>(t.Kind)] = true;
  const std::pair<TKeptTextKind, const char*> hints[] = {
      {TKeptTextKind::Procedure, "--without procedures leaves the procedures out"},
      {TKeptTextKind::Trigger, "--without user-triggers leaves the triggers out"},
      {TKeptTextKind::View, "--without views leaves the views out"},
      {TKeptTextKind::TableTrigger, "--without triggers leaves the tables' trigger texts out"},
      {TKeptTextKind::TextObject,
       "no --without part leaves text objects out: edit or delete them in the converted model"},
  };
  // Hints are printed in the table's order, at most once per kind.
  for (const auto& [kind, hint] : hints)
    if (found[static_cast<int>(kind)]) ctx.Err << "veltrand-cli: conversion: " << hint << "\n";
}

// All options are parsed before any file is opened, and a model already bound to the target fails
// before the output is checked.
int RunConvert(TCliContext& ctx) {
  const std::string target = ctx.Options.Required("--to");
  const std::string output = ctx.Options.Required("--output");
  const TTransferOptions options =
      TransferOptionsWithout(ctx.Options.Value("--without").value_or(""));
  auto global = OpenGlobal(ctx.Common);
  TModelDef& def = FindDatabase(*global, target);
  auto model = OpenModelFile(*global, ctx.Positional[0]);
  if (model->DatabaseId == def.ID)
    throw EFailure("the model is already bound to " + DatabaseText(*global, def.ID));
  CheckOutputFile(output, true, ctx.Options.Has("--force"));
  TStrings report;
  // TransferModel returns a separate model; only that copy is written, after its report lines have
  // gone to stderr.
  auto copy = TransferModel(*model, global->Definitions(), global->UserDefinitions(), def.ID,
                            options, nullptr, &report);
  for (const std::string& line : report) ctx.Err << "veltrand-cli: conversion: " << line << "\n";
  // The hints follow the report, so each --without advice comes after the warnings it answers.
  HintKeptTexts(ctx, *copy);
  NoteBinaryForm(output);
  WriteModelFile(*global, *copy, output, ctx.Out);
  return kExitOk;
}

// Option specs shared by several registrations below.
const TOptionSpec kOutput{"--output", "-o", true};
const TOptionSpec kForce{"--force", "-f", false};

}  // namespace

// Registers the model commands; the numbers after each option list belong to the positional
// arguments, and each run function reads its model and files from ctx.Positional.
void AddModelCommands(std::map<std::string, TCommand>& commands) {
  commands["databases"] = {
      "list the target databases offered for new models",
      "veltrand-cli databases [common options]\n"
      "\n"
      "Prints the identifier and the name of each target database, one a line,\n"
      "separated by a tab.\n",
      {},
      0,
      0,
      RunDatabases};
  // --database also takes the short form -d.
  commands["new"] = {
      "create an empty model bound to a database",
      "veltrand-cli new --database ID|NAME -o FILE [--force] [common options]\n"
      "\n"
      "Writes a new, empty model bound to the database (an identifier or a name from\n"
      "'veltrand-cli databases'). A FILE ending in .qex is written as XML, any other\n"
      "name in the binary form (.qel).\n"
      "\n"
      "  --database ID|NAME   the target database\n"
      "  -o, --output FILE    the model file to write\n"
      "  -f, --force          replace FILE when it exists\n",
      {{"--database", "-d", true}, kOutput, kForce},
      0,
      0,
      RunNew};
  commands["info"] = {
      "show a model's database, title data and object counts",
      "veltrand-cli info MODEL [common options]\n"
      "\n"
      "Prints one \"Key: value\" line each: File, Format, Database (identifier and\n"
      "name), the title data (Project, Model, Author, Company, Version, Created,\n"
      "Modified), Script file, and the counts of the model's objects (Entities,\n"
      "Attributes, Relationships, Indexes, ...).\n",
      {},
      1,
      1,
      RunInfo};
  // save-as takes no -o; RunSaveAs reads its output as the second positional argument.
  commands["save-as"] = {
      "rewrite a model in the form the new file name names",
      "veltrand-cli save-as MODEL FILE [--force] [common options]\n"
      "\n"
      "Reads MODEL and writes it to FILE: as XML when FILE ends in .qex, else in the\n"
      "binary form.\n"
      "\n"
      "  -f, --force   replace FILE when it exists\n",
      {kForce},
      2,
      2,
      RunSaveAs};
  // convert needs both --to and -o, which RunConvert reads with Required.
  commands["convert"] = {
      "convert a model to another database",
      "veltrand-cli convert MODEL --to ID|NAME -o FILE [--without PARTS] [--force]\n"
      "                     [common options]\n"
      "\n"
      "Writes a copy of MODEL converted to another database. The conversion report\n"
      "goes to stderr, with a warning for each procedure, trigger, view and text object\n"
      "whose text is kept as written for the source database.\n"
      "\n"
      "  --to ID|NAME         the target database\n"
      "  -o, --output FILE    the model file to write (.qex XML, else binary)\n"
      "  --without PARTS      comma-separated parts to drop: triggers, indexes,\n"
      "                       integrity, entity-storage, index-storage, procedures,\n"
      "                       user-triggers, views\n"
      "  -f, --force          replace FILE when it exists\n",
      {{"--to", nullptr, true}, kOutput, {"--without", nullptr, true}, kForce},
      1,
      1,
      RunConvert};
}
