#pragma once
// Model files on disk, plain steps: reading a file with the reader its extension names
// (the XML form for ".qex" files, the binary form for every other extension) and putting
// new bytes in place of a file in one step. Opening and saving a model as the program
// does (binding, repairs, the read-only question, the lock) is OpenModel and SaveModel of
// the configuration layer (app/config/ModelStorage.h).
//
//   TModel model;
//   ReadModelFile(model, "/models/shop.qel");              // the objects as stored
//   ReplaceFile("/models/shop.qex", WriteXmlModel(model), true);
//
// ReplaceFile writes a temporary file in the target's folder, flushes it, makes the
// backup of the previous file (when asked) and only then renames the temporary file over
// the target, so a failed write leaves the previous file as it was.

#include <string>
#include <string_view>

class TModel;

// True when the file name's extension, trimmed, is ".qex" in any letter case.
bool IsXmlModelFile(const std::string& fileName);

// True when the file exists and its owner may not write it.
bool IsReadOnlyFile(const std::string& fileName);

// Reads a whole model file into an empty model with the XML reader (".qex") or the binary
// reader (any other extension), removes orphaned migrated attributes and remembers the
// file name; a ".qer" file is remembered as ".qel", the name it is saved under. Binding
// the definition and the repairs after reading are the caller's. The reader's error or a
// std::filesystem::filesystem_error propagates; nothing is shown. The buffer starts at
// the model's MemoryStreamSize.
void ReadModelFile(TModel& model, const std::string& fileName);

// Puts `data` in place of the file through a temporary file beside it; with `keepBackup`
// the previous file, when there is one, becomes its backup (BackupFileName) just before
// the rename. A failure raises std::filesystem::filesystem_error and leaves the previous
// file where it was, and no temporary file behind.
void ReplaceFile(const std::string& fileName, std::string_view data, bool keepBackup);
