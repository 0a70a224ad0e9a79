#pragma once
// The binary model file (".qel"; ".qer" files are read the same way): a flat sequence of
// tagged records, the model record, the title stamp record, then one record per object,
// list by list, and an end tag. All values are little-endian.
//
//   std::string bytes = WriteBinaryModel(model, options);
//   TModel copy;
//   ReadBinaryModel(copy, bytes);           // EBinaryModelError / EStreamError on damage

#include <ostream>
#include <string>
#include <string_view>

#include "core/model.h"
#include "files/BinaryRecordFormat.h"
#include "files/streamy.h"
#include "platform/VeltrandError.h"

// A file the reader cannot take: an unknown record or field tag, a missing end.
class EBinaryModelError : public EVeltrandError {
 public:
  using EVeltrandError::EVeltrandError;
};

// Writes the model in the binary form: sets the title stamp's modified date to now, packs
// the attributes' foreign-key source lists and appends the records to the stream.
std::string WriteBinaryModel(TModel& model, const TBinaryWriteOptions& options = {});
void WriteBinaryModel(TModel& model, std::ostream& out, const TBinaryWriteOptions& options = {});
void WriteBinaryModel(TModel& model, TStreamy& stream, const TBinaryWriteOptions& options);

// Reads a binary model into an empty model: objects keep their stored identifiers, the
// model's user variables are parsed and every list's LastId is brought up to date. Binding
// the database and the repairs after reading are the caller's. Raises EBinaryModelError
// or EStreamError, with a message for the user, for a damaged or truncated file.
void ReadBinaryModel(TModel& model, std::string_view bytes);
void ReadBinaryModel(TModel& model, TStreamy& stream);

// The name a model read from a file carries afterwards: ".qer" becomes ".qel" (any letter
// case), so that saving writes the binary form under the usual extension.
std::string BinaryModelFileNameAfterRead(const std::string& fileName);
