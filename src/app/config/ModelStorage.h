#pragma once
// Opening and saving a model file, the one way the program does both. The form follows
// the file name's extension (".qex" XML, any other the binary form); an opened model is
// bound to its database's definition among the global context's and repaired; a saved one
// is written with the configured XML header and replaces the file in one step.
//
//   TModel model;
//   OpenModel(model, "/models/shop.qel", global);
//   model.Entities.AddNew();
//   SaveModel(model, "/models/shop.qex", global);   // from now on in XML
//
// Neither shows an error: failures propagate for the caller to show.

#include <string>

class TGlobal;
class TModel;

inline constexpr const char* kMsgFileReadOnly =
    "File \"%s\" is read only.\r\n Are you sure you want to save it?";

struct TOpenModelOptions {
  // A model whose database has no definition here is opened unbound instead of failing
  // (to describe a model made elsewhere).
  bool AllowMissingDefinition = false;
};

// Reads the file into an empty model (ReadModelFile), binds it to the definition its
// DatabaseId names, takes the lock when the model's LockFiles is on, and runs the repairs
// after reading: the placements first for a binary file, then RepairAfterRead. Raises the
// reader's error, a std::filesystem::filesystem_error, or EDefinitionError when the
// database has no definition (unless allowed).
void OpenModel(TModel& model, const std::string& fileName, TGlobal& global,
               const TOpenModelOptions& options = {});

// Saves the model: releases the lock, asks before overwriting a read-only file (No: false,
// nothing written, the lock taken again), packs the attributes' source lists, writes the
// form the extension names (the listeners are told BeforeSave before the binary form),
// replaces the file keeping a backup when the model's BackupFiles says so, tells the
// listeners AfterSave, clears the modified flag, remembers the file name and locks the
// file. A failure of the writer or the file system propagates; the model then stays
// modified and the previous file is left as it was.
bool SaveModel(TModel& model, const std::string& fileName, TGlobal& global);
