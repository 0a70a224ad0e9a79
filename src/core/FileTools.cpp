/*
 * Works out the backup name of a file and moves the file onto that name, deleting any older backup
 * first.
 */
#include "core/FileTools.h"

#include <filesystem>

namespace fs = std::filesystem;

std::string BackupFileName(const std::string& fileName) {
  fs::path path(fileName);
  std::string ext = path.extension().string();  // with its dot
  // ext[1] is the first character after the dot. When there is only a dot, or no extension at all,
  // there is no such character, so ".bak" is used instead.
  if (ext.size() < 2) return path.replace_extension(".bak").string();
  ext[1] = '~';
  return path.replace_extension(ext).string();
}

void BackupFile(const std::string& fileName) {
  if (!fs::exists(fileName)) return;
  fs::path backup = BackupFileName(fileName);
  if (fs::exists(backup)) {
    fs::permissions(backup, fs::perms::owner_write, fs::perm_options::add);
    fs::remove(backup);
  }
  fs::rename(fileName, backup);
}
