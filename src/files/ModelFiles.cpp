/*
 * Reads a model file wholly into memory and passes it to the XML reader or the binary reader,
 * chosen by extension, then removes orphaned migrated attributes and records the name the model
 * will be saved under. ReplaceFile writes through a TAtomicFile and backs up the file it replaces
 * before committing. If the commit fails, the backup is renamed back. Filesystem failures surface
 * as std::filesystem::filesystem_error carrying errno.
 */
#include "files/ModelFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "core/FileTools.h"
#include "core/ModelEntities.h"
#include "core/model.h"
#include "core/tools.h"
#include "files/BinaryModelFile.h"
#include "files/XmlModelFile.h"
#include "platform/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void ThrowErrno(const std::string& what, const std::string& file) {
  throw fs::filesystem_error(what, fs::path(file), std::error_code(errno, std::generic_category()));
}

std::string ReadWholeFile(const std::string& fileName, std::size_t reserve) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) ThrowErrno("cannot open", fileName);
  // Read straight into the string, sized from the file: a model file has tens of megabytes.
  std::string data;
  std::error_code sizeError;
  const std::uintmax_t size = fs::file_size(fileName, sizeError);
  // The capacity is the larger of the caller's hint and the file size plus one. For a 10-byte
  // file, capacity is at least 11, so the first read asks for 11 or more bytes, gets 10 and hits
  // end of file in one pass.
  data.reserve(std::max<std::size_t>(reserve, sizeError ? 0 : static_cast<std::size_t>(size) + 1));
  constexpr std::size_t kBlock = 1 << 20;
  for (;;) {
    const std::size_t used = data.size();
    // When the string is full, it grows by 1 MiB per pass, which covers a failed size query or a
    // file that grew after it.
    const std::size_t room = data.capacity() > used ? data.capacity() - used : kBlock;
    data.resize(used + room);
    in.read(data.data() + used, static_cast<std::streamsize>(room));
    data.resize(used + static_cast<std::size_t>(in.gcount()));
    // A short read sets failbit at end of file; only badbit, checked next, counts as an error.
    if (!in) break;
  }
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
  // A missing file, or one whose status cannot be read, counts as writable.
  if (ec || !fs::exists(st)) return false;
  return (st.permissions() & fs::perms::owner_write) == fs::perms::none;
}

void ReadModelFile(TModel& model, const std::string& fileName) {
  // MemoryStreamSize is in kilobytes, so 512 reserves 524288 bytes.
  const std::size_t reserve =
      model.MemoryStreamSize > 0 ? static_cast<std::size_t>(model.MemoryStreamSize) * 1024 : 0;
  std::string data = ReadWholeFile(fileName, reserve);
  const bool xml = IsXmlModelFile(fileName);
  if (xml)
    ReadXmlModel(model, std::move(data));
  else
    ReadBinaryModel(model, data);
  RemoveOrphanedMigratedAttributes(model);
  // An older ".qer" file is read as binary and saved from now on as ".qel".
  model.FileName = xml ? fileName : BinaryModelFileNameAfterRead(fileName);
}

void ReplaceFile(const std::string& fileName, std::string_view data, bool keepBackup) {
  TAtomicFile temp{fs::path(fileName)};
  temp.Write(data);
  temp.Close();
  // The file replaced (a symbolic link's target) is the one backed up.
  const std::string replaced = temp.Target().string();
  // backedUp also decides whether the catch below can restore the previous file.
  const bool backedUp = keepBackup && fs::exists(replaced);
  if (backedUp) BackupFile(replaced);
  try {
    temp.Commit();
  } catch (...) {
    // Put the previous file back where it was.
    if (backedUp) std::rename(BackupFileName(replaced).c_str(), replaced.c_str());
    throw;
  }
}
