#pragma once
// TAtomicFile: replaces a file so that it holds either its previous content or the new one,
// never a part. The content goes to a temporary file in the target's folder, is flushed to
// the disk and renamed over the target; the target's permissions carry over. Until
// Commit, the target is untouched, and a file not committed is removed.
//
//   TAtomicFile file("out.sql");
//   file.Write(text);
//   file.Commit();
//
// or, with the same guarantees: WriteFileAtomic("out.sql", [&](TAtomicFile& f) { ... });
// Failures raise std::filesystem::filesystem_error naming the step and the file.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class TAtomicFile {
 public:
  // Creates the temporary file beside target (a symbolic link is followed: the file it
  // points at is replaced). A new file gets newFilePerms, by default what the process's
  // file mode mask leaves of read and write for all; an existing one keeps its permissions.
  explicit TAtomicFile(const std::filesystem::path& target,
                       std::optional<std::filesystem::perms> newFilePerms = std::nullopt);
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;
  ~TAtomicFile();

  // Appends bytes (buffered).
  void Write(std::string_view data);
  // Writes what is buffered, flushes the file to the disk and closes it; Commit does this
  // when not done yet. Once closed, nothing more can be written.
  void Close();
  // Renames the temporary file over the target.
  void Commit();

  const std::filesystem::path& Target() const { return m_Target; }
  const std::filesystem::path& TemporaryPath() const { return m_Temporary; }

 private:
  void Flush();

  std::filesystem::path m_Target;
  std::filesystem::path m_Temporary;
  int m_Fd = -1;
  bool m_Committed = false;
  std::string m_Buffer;
};

// Writes target through a TAtomicFile: write fills it, then it is committed. An exception
// from write or a failed step leaves the previous file and no temporary file.
void WriteFileAtomic(const std::filesystem::path& target,
                     const std::function<void(TAtomicFile&)>& write,
                     std::optional<std::filesystem::perms> newFilePerms = std::nullopt);
// The same for content at hand.
void WriteFileAtomic(const std::filesystem::path& target, std::string_view data,
                     std::optional<std::filesystem::perms> newFilePerms = std::nullopt);
