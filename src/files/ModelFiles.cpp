#include "files/ModelFiles.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "core/FileTools.h"
#include "core/ModelEntities.h"
#include "core/ModelRepairs.h"
#include "core/Submodels.h"
#include "core/model.h"
#include "files/BinaryModelFile.h"
#include "platform/AtomicFile.h"
#include "platform/Format.h"
#include "platform/UserInteraction.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void ThrowErrno(const std::string& what, const std::string& file) {
  throw fs::filesystem_error(what, fs::path(file), std::error_code(errno, std::generic_category()));
}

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
  try {
    if (!read) throw std::logic_error("No reader for this model file format");
    const std::size_t reserve =
        model.MemoryStreamSize > 0 ? static_cast<std::size_t>(model.MemoryStreamSize) * 1024 : 0;
    const std::string data = ReadWholeFile(fileName, reserve);
    read(model, data);
    RemoveOrphanedMigratedAttributes(model);
    model.FileName = fileName;
  } catch (const std::exception& e) {
    ShowErrorMessage(e.what());
    throw;
  }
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
      if (!out) throw std::runtime_error("The XML model could not be written");
      data = std::move(out).str();
    } else {
      Require(formats.WriteBinary, "No writer for the binary model file format");
      if (model.OnBeforeSave) model.OnBeforeSave(model);
      std::string buffer;
      if (model.MemoryStreamSize > 0) buffer.reserve(static_cast<std::size_t>(model.MemoryStreamSize) * 1024);
      std::ostringstream out(std::move(buffer));
      formats.WriteBinary(model, out);
      if (!out) throw std::runtime_error("The binary model could not be written");
      data = std::move(out).str();
    }

    TAtomicFile temp(target);
    temp.Write(data);
    temp.Close();
    // The file replaced (a symbolic link's target) is the one backed up.
    const std::string replaced = temp.Target().string();
    const bool backedUp = model.BackupFiles && fs::exists(replaced);
    if (backedUp) BackupFile(replaced);
    try {
      temp.Commit();
    } catch (...) {
      // Put the previous file back where it was.
      if (backedUp) std::rename(BackupFileName(replaced).c_str(), replaced.c_str());
      throw;
    }
  } catch (...) {
    model.Lock();  // the model keeps the file it had
    throw;
  }

  if (model.OnAfterSave) model.OnAfterSave(model);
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
