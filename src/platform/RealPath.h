#pragma once
// Where a file name really leads: the checks that keep generation inside the folders a
// user trusts compare real paths, so that neither ".." nor a symbolic link leads out.

#include <filesystem>
#include <optional>

// The absolute path with symbolic links, "." and ".." resolved as the system resolves
// them; the part that does not exist yet is taken as written. None when that fails (a
// folder that cannot be searched, say).
std::optional<std::filesystem::path> RealPath(const std::filesystem::path& path);

// True when `file` is `folder` itself or lies below it, compared part by part (so
// "/a/bc" is not within "/a/b"). Both should be real paths.
bool IsWithinFolder(const std::filesystem::path& file, const std::filesystem::path& folder);

// RealPath of both, then IsWithinFolder; false when either cannot be resolved.
bool RealPathIsWithin(const std::filesystem::path& file, const std::filesystem::path& folder);
