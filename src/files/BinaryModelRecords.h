#pragma once
// The records of the binary model file: the model record, the title stamp record and one
// record kind per list of objects, with their tags and fields.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/model.h"
#include "files/BinaryRecordFormat.h"

// Tags that frame the file and its records.
constexpr std::uint16_t kTagEndOfFile = 1;
constexpr std::uint16_t kTagModel = 2;
constexpr std::uint16_t kTagStamp = 3;
constexpr std::uint16_t kTagNotesList = 114;
constexpr std::uint16_t kTagEndOfRecord = 501;
constexpr std::uint16_t kTagId = 600;
constexpr std::uint16_t kTagName = 601;
constexpr std::uint16_t kTagGuid = 602;
// Tags below this one frame records; tags from it on are fields.
constexpr std::uint16_t kFirstFieldTag = 499;

// One kind of object record: its record tag, the list it fills and its fields.
class IRecordKind {
 public:
  virtual ~IRecordKind() = default;
  virtual std::uint16_t RecordTag() const = 0;
  virtual TListCleared& List(TModel& model) const = 0;
  // The class name that messages about this kind name ("TEntity").
  virtual const char* ClassName() const = 0;
  // The memory one object of this kind takes before its fields are read.
  virtual std::size_t ObjectBytes() const = 0;
  // The whole record: record tag, ID, name, GUID, the kind's fields, end of record.
  virtual void WriteRecord(TStreamy& stream, TBase& object,
                           const TBinaryWriteOptions& options) const = 0;
  // Reads one field (base fields included); false for a tag the kind does not know.
  virtual bool ReadField(TStreamy& stream, TBase& object, std::uint16_t tag) const = 0;
};

// The object record kinds in the order the lists are written.
const std::vector<std::unique_ptr<IRecordKind>>& RecordKinds();
// The record kind of a record tag, or none.
const IRecordKind* RecordKindOf(std::uint16_t recordTag);

// The fields of the model record, in write order.
const TRecordFormat<TModel>& ModelRecordFormat();
// The own fields of the title stamp record (after its base fields).
const TRecordFormat<TRazitko>& StampRecordFormat();

// Writes and reads the base fields 600 (ID), 601 (Name) and 602 (GUID).
void WriteBaseFields(TStreamy& stream, const TBase& object);
bool ReadBaseField(TStreamy& stream, TBase& object, std::uint16_t tag);
