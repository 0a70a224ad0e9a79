#pragma once
// File helpers of the model layer: the backup copy a save leaves of the previous file.

#include <string>

// Renames a file that is about to be overwritten to its backup name: the first letter of
// the extension becomes "~" (model.qex -> model.~ex), or ".bak" when the extension has
// fewer than two characters. An older backup is deleted first, read-only or not. Nothing
// happens when the file does not exist. Raises std::filesystem::filesystem_error on failure.
void BackupFile(const std::string& fileName);
// The backup name BackupFile uses.
std::string BackupFileName(const std::string& fileName);
