#include "files/ModelFiles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/ModelEntities.h"
#include "core/ModelRepairs.h"
#include "core/Submodels.h"
#include "core/model.h"
#include "files/BinaryModelFile.h"
#include "platform/Format.h"
#include "platform/UserInteraction.h"
#include "platform/VeltrandError.h"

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

bool IsReadOnlyFile(const fs::path& file) {
  std::error_code ec;
  const fs::file_status st = fs::status(file, ec);
  if (ec || !fs::exists(st)) return false;
  return (st.permissions() & fs::perms::owner_write) == fs::perms::none;
}

std::string ReadWholeFile(const std::string& fileName, std::size_t reserve) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) ThrowErrno("cannot open", fileName);
  std::string data;
  data.reserve(reserve);
  data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) ThrowErrno("cannot read", fileName);
  return data;
}

void Require(const std::function<void(TModel&, std::ostream&)>& f, const char* what) {
  if (!f) throw std::logic_error(what);
}

void Load(TModel& model, const std::string& fileName,
          const std::function<void(TModel&, std::string_view)>& read) {
  if (!read) throw std::logic_error("No reader for this model file format");
  const std::size_t reserve =
      model.MemoryStreamSize > 0 ? static_cast<std::size_t>(model.MemoryStreamSize) * 1024 : 0;
  const std::string data = ReadWholeFile(fileName, reserve);
  read(model, data);
  RemoveOrphanedMigratedAttributes(model);
  model.FileName = fileName;
}

void AfterLoad(TModel& model, const TModelFormats& formats, bool binary) {
  if (formats.BindDefinition) formats.BindDefinition(model);
  model.Lock();
  if (binary) RepairPlacements(model);
  RepairAfterRead(model);
}

}  // namespace

bool IsXmlModelFile(const std::string& fileName) {
  const std::string ext = Trim(fs::path(Trim(fileName)).extension().string());
  return SameText(ext, ".qex");
}

bool SaveModel(TModel& model, const std::string& fileName, const TModelFormats& formats) {
  const fs::path target(fileName);
  model.Unlock();
  if (IsReadOnlyFile(target) &&
      UserInteraction().ShowMessage(TMessageKind::Warning, Format(kMsgFileReadOnly, fileName),
                                    mbYes | mbNo) != TModalResult::Yes) {
    model.Lock();
    return false;
  }
  try {
    for (TAttribute* a : model.Attributes) a->BeforeWrite();

    std::string data;
    if (IsXmlModelFile(fileName)) {
      Require(formats.WriteXml, "No writer for the XML model file format");
      std::ostringstream out;
      formats.WriteXml(model, out);
      if (!out) throw EVeltrandError("The XML model could not be written");
      data = std::move(out).str();
    } else {
      Require(formats.WriteBinary, "No writer for the binary model file format");
      model.Notify(&IModelListener::BeforeSave);
      std::string buffer;
      if (model.MemoryStreamSize > 0) buffer.reserve(static_cast<std::size_t>(model.MemoryStreamSize) * 1024);
      std::ostringstream out(std::move(buffer));
      formats.WriteBinary(model, out);
      if (!out) throw EVeltrandError("The binary model could not be written");
      data = std::move(out).str();
    }

    TTempFile temp(target);
    temp.WriteAll(data);
    const bool backedUp = model.BackupFiles && fs::exists(target);
    if (backedUp) BackupFile(fileName);
    try {
      temp.CommitTo(target);
    } catch (...) {
      // Put the previous file back where it was.
      if (backedUp) ::rename(BackupFileName(fileName).c_str(), target.c_str());
      throw;
    }
  } catch (...) {
    model.Lock();  // the model keeps the file it had
    throw;
  }

  model.Notify(&IModelListener::AfterSave);
  model.SetModified(false);
  model.FileName = fileName;
  model.Lock();
  return true;
}

void LoadModelBinary(TModel& model, const std::string& fileName, const TModelFormats& formats) {
  Load(model, fileName, formats.ReadBinary);
  // An older ".qer" file is read as binary and saved from now on as ".qel".
  model.FileName = BinaryModelFileNameAfterRead(fileName);
  AfterLoad(model, formats, true);
}

void LoadModelXml(TModel& model, const std::string& fileName, const TModelFormats& formats) {
  Load(model, fileName, formats.ReadXml);
  AfterLoad(model, formats, false);
}

void LoadModel(TModel& model, const std::string& fileName, const TModelFormats& formats) {
  if (IsXmlModelFile(fileName))
    LoadModelXml(model, fileName, formats);
  else
    LoadModelBinary(model, fileName, formats);
}
