#include "files/BinaryModelFile.h"

#include <filesystem>
#include <optional>

#include "core/Dates.h"
#include "core/GuidsFromFile.h"
#include "core/ProcessNumbers.h"
#include "files/BinaryModelRecords.h"
#include "platform/Format.h"

namespace {

[[noreturn]] void RaiseTagError(const char* className, std::uint16_t tag) {
  throw EBinaryModelError(Format("In %s SST occures an error on item no. %d", className, tag));
}

// A record of four bytes (its tag and the end-of-record tag) creates an object of several
// hundred. The objects of one file may take this many times the file's size (plus a
// constant for small files), so that a hostile file of empty records cannot make the
// reader claim memory far beyond its own size; real models take less than a third of it.
constexpr std::size_t kObjectBytesPerFileByte = 16;
constexpr std::size_t kObjectBytesFree = std::size_t{1} << 20;

}  // namespace

void WriteBinaryModel(TModel& model, TStreamy& stream, const TBinaryWriteOptions& options) {
  model.Stamp.Modified = Now();

  stream.WriteTag(kTagModel);
  ModelRecordFormat().WriteFields(stream, model, options);
  stream.WriteTag(kTagEndOfRecord);

  stream.WriteTag(kTagStamp);
  WriteBaseFields(stream, model.Stamp);
  StampRecordFormat().WriteFields(stream, model.Stamp, options);
  stream.WriteTag(kTagEndOfRecord);

  for (const auto& kind : RecordKinds()) {
    TListCleared& list = kind->List(model);
    for (const auto& object : list) kind->WriteRecord(stream, *object, options);
  }
  stream.WriteTag(kTagEndOfFile);
}

std::string WriteBinaryModel(TModel& model, const TBinaryWriteOptions& options) {
  TStreamy stream;
  WriteBinaryModel(model, stream, options);
  return stream.TakeBytes();
}

void WriteBinaryModel(TModel& model, std::ostream& out, const TBinaryWriteOptions& options) {
  std::string bytes = WriteBinaryModel(model, options);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void ReadBinaryModel(TModel& model, TStreamy& stream) {
  enum class TTarget { None, Model, Stamp, List };
  TTarget target = TTarget::None;
  const IRecordKind* kind = nullptr;
  TListCleared* list = nullptr;
  bool reportedPending = false;
  const std::size_t objectBudget = kObjectBytesPerFileByte * stream.Size() + kObjectBytesFree;
  std::size_t objectBytes = 0;
  // The objects take their stored GUIDs; those without one get a new one at the end.
  std::optional<TGuidsFromFile> guidsFromFile;
  guidsFromFile.emplace();

  while (true) {
    if (stream.AtEnd())
      throw EBinaryModelError(
          "The model file is incomplete: it ends before its end mark. It may have been cut "
          "short while it was copied or saved.");
    const std::uint16_t tag = stream.ReadTag();

    if (tag == kTagEndOfFile) break;
    if (tag < kFirstFieldTag) {
      list = nullptr;
      kind = nullptr;
      if (tag == kTagModel) {
        target = TTarget::Model;
      } else if (tag == kTagStamp) {
        target = TTarget::Stamp;
      } else if (const IRecordKind* found = RecordKindOf(tag)) {
        kind = found;
        list = &found->List(model);
        objectBytes += found->ObjectBytes();
        if (objectBytes > objectBudget) {
          throw EBinaryModelError(
              Format("The model file is damaged: its %d bytes describe more objects than a "
                     "file of that size can hold.",
                     static_cast<long long>(stream.Size())));
        }
        // A record that was never closed is abandoned; the list reports it the first time
        // only, so that a damaged file cannot flood the user with messages.
        if (list->WorkItem && reportedPending) list->WorkItem.reset();
        if (list->WorkItem) reportedPending = true;
        list->BeginReadItem();
        target = TTarget::List;
      } else {
        RaiseTagError("TModel", tag);
      }
      continue;
    }

    switch (target) {
      case TTarget::None:
        RaiseTagError("TModel", tag);
      case TTarget::Model:
        if (tag == kTagEndOfRecord)
          target = TTarget::None;
        else if (!ModelRecordFormat().ReadField(stream, model, tag))
          RaiseTagError("TModel", tag);
        break;
      case TTarget::Stamp:
        if (tag == kTagEndOfRecord)
          target = TTarget::None;
        else if (!ReadBaseField(stream, model.Stamp, tag) &&
                 !StampRecordFormat().ReadField(stream, model.Stamp, tag))
          RaiseTagError("TRazitko", tag);
        break;
      case TTarget::List:
        if (tag == kTagEndOfRecord) {
          list->WorkItem->AfterRead();
          list->EndReadItem();
          target = TTarget::None;
          list = nullptr;
          kind = nullptr;
        } else if (!kind->ReadField(stream, *list->WorkItem, tag)) {
          RaiseTagError(kind->ClassName(), tag);
        }
        break;
    }
  }
  // Records left open (no end-of-record tag) are dropped.
  for (TListCleared* l : model.AllLists()) l->WorkItem.reset();
  guidsFromFile.reset();
  GiveMissingGuids(model);
  model.UserVariables.ParseLines();
  model.RecomputeLastIds();
  ComputeProcessNumbers(model);
}

void ReadBinaryModel(TModel& model, std::string_view bytes) {
  TStreamy stream{std::string(bytes)};
  ReadBinaryModel(model, stream);
}

std::string BinaryModelFileNameAfterRead(const std::string& fileName) {
  std::filesystem::path path(fileName);
  std::string ext = path.extension().string();
  if (ext.size() == 4 && ext[0] == '.' && (ext[1] == 'q' || ext[1] == 'Q') &&
      (ext[2] == 'e' || ext[2] == 'E') && (ext[3] == 'r' || ext[3] == 'R'))
    return path.replace_extension(".qel").string();
  return fileName;
}
