#include "files/ModelFiles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/ModelEntities.h"
#include "core/model.h"
#include "core/tools.h"
#include "files/BinaryModelFile.h"
#include "files/XmlModelFile.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void ThrowErrno(const std::string& what, const std::string& file) {
  throw fs::filesystem_error(what, fs::path(file), std::error_code(errno, std::generic_category()));
}

// A temporary file beside the target, removed unless committed.
class TTempFile {
 public:
  explicit TTempFile(const fs::path& target) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // Built by appends: GCC 12 at -O3 warns falsely (restrict) on "." + string.
    std::string hidden = ".";
    hidden += target.filename().string();
    hidden += ".XXXXXX";
    std::string pattern = (folder / hidden).string();
    m_Fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_Fd < 0) ThrowErrno("cannot create a temporary file", pattern);
    m_Path = pattern;
    // mkostemp creates the file for the owner only; a model file is as readable as any.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(m_Fd, 0666 & ~mask);
  }
  TTempFile(const TTempFile&) = delete;
  TTempFile& operator=(const TTempFile&) = delete;
  ~TTempFile() {
    if (m_Fd >= 0) ::close(m_Fd);
    if (!m_Committed) ::unlink(m_Path.c_str());
  }

  // Writes all bytes and flushes them to the disk.
  void WriteAll(std::string_view data) {
    while (!data.empty()) {
      const ssize_t n = ::write(m_Fd, data.data(), data.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        ThrowErrno("cannot write", m_Path);
      }
      data.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::fsync(m_Fd) != 0) ThrowErrno("cannot flush", m_Path);
    if (::close(m_Fd) != 0) {
      m_Fd = -1;
      ThrowErrno("cannot close", m_Path);
    }
    m_Fd = -1;
  }

  // Renames the file over the target.
  void CommitTo(const fs::path& target) {
    if (::rename(m_Path.c_str(), target.c_str()) != 0) ThrowErrno("cannot replace", target.string());
    m_Committed = true;
  }

 private:
  int m_Fd = -1;
  std::string m_Path;
  bool m_Committed = false;
};

std::string ReadWholeFile(const std::string& fileName, std::size_t reserve) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) ThrowErrno("cannot open", fileName);
  std::string data;
  data.reserve(reserve);
  data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) ThrowErrno("cannot read", fileName);
  return data;
}

}  // namespace

bool IsXmlModelFile(const std::string& fileName) {
  const std::string ext = Trim(fs::path(Trim(fileName)).extension().string());
  return SameText(ext, ".qex");
}

bool IsReadOnlyFile(const std::string& fileName) {
  std::error_code ec;
  const fs::file_status st = fs::status(fileName, ec);
  if (ec || !fs::exists(st)) return false;
  return (st.permissions() & fs::perms::owner_write) == fs::perms::none;
}

void ReadModelFile(TModel& model, const std::string& fileName) {
  const std::size_t reserve =
      model.MemoryStreamSize > 0 ? static_cast<std::size_t>(model.MemoryStreamSize) * 1024 : 0;
  const std::string data = ReadWholeFile(fileName, reserve);
  const bool xml = IsXmlModelFile(fileName);
  if (xml)
    ReadXmlModel(model, data);
  else
    ReadBinaryModel(model, data);
  RemoveOrphanedMigratedAttributes(model);
  // An older ".qer" file is read as binary and saved from now on as ".qel".
  model.FileName = xml ? fileName : BinaryModelFileNameAfterRead(fileName);
}

void ReplaceFile(const std::string& fileName, std::string_view data, bool keepBackup) {
  const fs::path target(fileName);
  TTempFile temp(target);
  temp.WriteAll(data);
  const bool backedUp = keepBackup && fs::exists(target);
  if (backedUp) BackupFile(fileName);
  try {
    temp.CommitTo(target);
  } catch (...) {
    // Put the previous file back where it was.
    if (backedUp) ::rename(BackupFileName(fileName).c_str(), target.c_str());
    throw;
  }
}
