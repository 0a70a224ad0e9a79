/*
 * RealPath makes a path absolute and resolves it as far as it exists, and RealPathIsWithin
 * compares two such results part by part with IsWithinFolder.
 */
#include "platform/RealPath.h"

#include <system_error>

namespace fs = std::filesystem;

std::optional<fs::path> RealPath(const fs::path& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  if (ec) return std::nullopt;
  const fs::path real = fs::weakly_canonical(absolute, ec);
  if (ec) return std::nullopt;
  // Removes "." and ".." left in the part that does not exist yet.
  return real.lexically_normal();
}

bool IsWithinFolder(const fs::path& file, const fs::path& folder) {
  auto f = file.begin();
  for (const fs::path& part : folder) {
    if (part.empty()) continue;  // a trailing separator
    // file may have more parts than folder; only folder's parts must match, in order.
    if (f == file.end() || *f != part) return false;
    ++f;
  }
  return true;
}

bool RealPathIsWithin(const fs::path& file, const fs::path& folder) {
  const std::optional<fs::path> realFile = RealPath(file);
  const std::optional<fs::path> realFolder = RealPath(folder);
  return realFile && realFolder && IsWithinFolder(*realFile, *realFolder);
}
