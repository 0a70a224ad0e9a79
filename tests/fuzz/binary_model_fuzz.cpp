// Feeds arbitrary bytes to the binary model reader. Damaged input must end in one of the
// reader's exceptions; a crash, a hang, a leak or an unbounded allocation is a failure.
// A model that reads is written again and read back, which must succeed.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "files/BinaryModelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  TModel model;
  try {
    ReadBinaryModel(model, bytes);
  } catch (const EStreamError&) {
    return 0;
  } catch (const EBinaryModelError&) {
    return 0;
  }
  TModel again;
  ReadBinaryModel(again, WriteBinaryModel(model));
  return 0;
}
