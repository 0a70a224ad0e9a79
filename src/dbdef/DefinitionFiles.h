#pragma once
// Loading the database definitions and user definitions at start-up, and reading, saving
// and switching the user definition file. Every operation either completes or raises
// EDefinitionError and leaves the lists it was given as they were.
//
//   TDefinitionLoadOptions o;
//   o.DefinitionFile = configuredPath;  o.ProgramFolder = programFolder;
//   o.ReadAdditionalFiles = true;       o.UserDefinitionFolder = userFolder;
//   LoadAllDefinitions(o, definitions, userDefinitions);   // raises EDefinitionError

#include <string>

class TCustomList_Sady;
class tlist_sady;

struct TDefinitionLoadOptions {
  // The configured definition file; blank or missing: "Veltrand.QDF" in ProgramFolder.
  std::string DefinitionFile;
  std::string ProgramFolder;
  // Read every "*.qad" file in the definition file's folder.
  bool ReadAdditionalFiles = false;
  // The configured user definition file; blank: "UserTemplates/Veltrand.QUT" under
  // UserDefinitionFolder.
  std::string UserDefinitionFile;
  std::string UserDefinitionFolder;
};

// The definition file to read: the configured one when it names an existing file, else
// "Veltrand.QDF" in the program folder.
std::string ResolveDefinitionFile(const std::string& configured, const std::string& programFolder);
// The user definition file: the configured one when not blank, else
// "Veltrand.QUT" in "UserTemplates" under the user definition folder.
std::string ResolveUserDefinitionFile(const std::string& configured,
                                      const std::string& userDefinitionFolder);

// Reads the definition file, the additional files when asked, and the user definition
// file (a missing one is no error); gives every database template level 2 and an empty
// user definition to every database that has none, and resolves the conversion maps' type
// references. Replaces the content of both lists.
void LoadAllDefinitions(const TDefinitionLoadOptions& options, tlist_sady& definitions,
                        TCustomList_Sady& users);

// Replaces the user definitions by those of a file (a missing file gives none), then
// adds empty user definitions for the databases that have none and resolves the
// conversion maps' type references against the definitions.
void LoadUserDefinitionFile(const std::string& path, const tlist_sady& definitions,
                            TCustomList_Sady& users);
// Writes the user definition file (through a temporary file renamed over the target).
void SaveUserDefinitionFile(const std::string& path, const TCustomList_Sady& users);
// Saves the user definitions to `oldPath` when it is not blank, then loads `newPath`.
void SwitchUserDefinitionFile(const std::string& oldPath, const std::string& newPath,
                              const tlist_sady& definitions, TCustomList_Sady& users);
