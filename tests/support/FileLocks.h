#pragma once
// Whether a model file is locked: tests of the model's file lock ask from the outside.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

// True when another open file description can take an exclusive lock on the file.
inline bool OthersCanLock(const std::filesystem::path& file) {
  int fd = ::open(file.c_str(), O_RDONLY);
  if (fd < 0) return false;
  bool ok = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return ok;
}
