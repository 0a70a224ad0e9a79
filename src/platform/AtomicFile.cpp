/*
 * Replaces a file through a hidden temporary file beside it. The constructor picks the real target
 * and the mode, then creates the temporary with mkostemp. Write gathers bytes in m_Buffer and
 * Flush hands them to write(); Close flushes, fsyncs and closes; Commit renames the temporary over
 * the target and syncs the folder. m_Fd below zero marks a closed file, and the destructor removes
 * the temporary unless m_Committed is set, so leaving without Commit leaves the target as it was.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Write flushes once the buffer holds at least this many bytes; a single larger Write goes out in
// one Flush.
constexpr std::size_t kBufferSize = 64 * 1024;

// Defaults to errno at the call, so callers that make other calls first save errno and pass it in.
[[noreturn]] void ThrowErrno(const std::string& what, const fs::path& file, int error = errno) {
  throw fs::filesystem_error(what, file, std::error_code(error, std::generic_category()));
}

fs::path FolderOf(const fs::path& target) {
  // A bare name like "out.sql" has no parent, so "." stands for the current folder, both for the
  // temporary's path and for SyncFolder.
  return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// The permissions a new file gets from open() with 0666: what the file mode mask leaves.
mode_t DefaultNewFileMode() {
  // The mask can only be read by setting it, so it is set to 0 and restored at once; with mask
  // 022, 0666 & ~022 gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Flushes a folder's entries (the rename) to the disk; a failure costs durability only.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

TAtomicFile::TAtomicFile(const fs::path& target, std::optional<fs::perms> newFilePerms)
    : m_Target(target) {
  // A path ending in a separator has no file name to build the temporary's name from.
  if (m_Target.filename().empty()) ThrowErrno("no file name", m_Target, EINVAL);
  std::error_code ec;
  // Errors are ignored here: a failed check or canonical leaves m_Target as given.
  if (fs::is_symlink(m_Target, ec)) {
    const fs::path resolved = fs::canonical(m_Target, ec);
    if (!ec) m_Target = resolved;  // a dangling link is replaced itself
  }

  // 07777 keeps the setuid, setgid and sticky bits and drops the file type bits.
  mode_t mode = newFilePerms ? static_cast<mode_t>(*newFilePerms) & 07777 : DefaultNewFileMode();
  struct stat old {};
  // An existing regular file's bits override both choices above; a folder or device target keeps
  // the new-file mode.
  if (::stat(m_Target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) mode = old.st_mode & 07777;

  const fs::path folder = FolderOf(m_Target);
  // Built by appends: GCC 12 at -O3 warns falsely (restrict) on "." + string.
  std::string hidden = ".";
  hidden += m_Target.filename().string();
  hidden += ".XXXXXX";
  // For "dir/out.sql" the pattern is "dir/.out.sql.XXXXXX"; mkostemp replaces the X's in place, so
  // pattern then holds the real name.
  std::string pattern = (folder / hidden).string();
  m_Fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (m_Fd < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) ThrowErrno("the folder does not exist", folder, error);
    ThrowErrno("cannot create a temporary file in the folder", folder, error);
  }
  // Set only after creation succeeds, so the destructor never unlinks a name mkostemp did not
  // create.
  m_Temporary = pattern;
  // mkostemp creates the file for the owner only.
  if (::fchmod(m_Fd, mode) != 0) {
    const int error = errno;
    ::close(m_Fd);
    // The cleanup is done here because a constructor that throws runs no destructor.
    m_Fd = -1;
    ::unlink(m_Temporary.c_str());
    ThrowErrno("cannot set the permissions of", m_Temporary, error);
  }
}

TAtomicFile::~TAtomicFile() {
  if (m_Fd >= 0) ::close(m_Fd);
  // After Commit the name belongs to the target, so it must not be unlinked.
  if (!m_Committed && !m_Temporary.empty()) ::unlink(m_Temporary.c_str());
}

void TAtomicFile::Write(std::string_view data) {
  if (m_Fd < 0) throw std::logic_error("TAtomicFile::Write after Close");
  m_Buffer.append(data);
  if (m_Buffer.size() >= kBufferSize) Flush();
}

void TAtomicFile::Flush() {
  std::string_view rest = m_Buffer;
  while (!rest.empty()) {
    // write may take fewer bytes than asked, so the loop advances by n until the view is empty.
    const ssize_t n = ::write(m_Fd, rest.data(), rest.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno("cannot write", m_Temporary);
    }
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  m_Buffer.clear();
}

void TAtomicFile::Close() {
  if (m_Fd < 0) return;
  Flush();
  // fsync before rename puts the content on the disk before the target's name can point at it.
  if (::fsync(m_Fd) != 0) ThrowErrno("cannot flush", m_Temporary);
  const int fd = m_Fd;
  // Cleared before close, so a failed close is not retried by a later Close or by the destructor.
  m_Fd = -1;
  if (::close(fd) != 0) ThrowErrno("cannot close", m_Temporary);
}

void TAtomicFile::Commit() {
  // A failed rename leaves m_Committed false, so the destructor still removes the temporary.
  if (m_Committed) return;
  Close();
  if (::rename(m_Temporary.c_str(), m_Target.c_str()) != 0) ThrowErrno("cannot replace", m_Target);
  m_Committed = true;
  // Runs after m_Committed is set, and its failure is ignored, so the new content counts as in
  // place either way.
  SyncFolder(FolderOf(m_Target));
}

void WriteFileAtomic(const fs::path& target, const std::function<void(TAtomicFile&)>& write,
                     std::optional<fs::perms> newFilePerms) {
  // If write throws, Commit is skipped and the destructor removes the temporary.
  TAtomicFile file(target, newFilePerms);
  write(file);
  file.Commit();
}

void WriteFileAtomic(const fs::path& target, std::string_view data,
                     std::optional<fs::perms> newFilePerms) {
  TAtomicFile file(target, newFilePerms);
  file.Write(data);
  file.Commit();
}
