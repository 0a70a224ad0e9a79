// libFuzzer target of the XML model reader: any input is either read or refused with one of
// the reader's errors, and a model that was read writes a text that reads back to itself.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/model.h"
#include "files/XmlModelFile.h"
#include "files/XmlParser.h"
#include "platform/ConvertError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  try {
    TModel model;
    ReadXmlModel(model, input);
    std::string text = WriteXmlModel(model);
    TModel again;
    ReadXmlModel(again, text);
    if (WriteXmlModel(again) != text) __builtin_trap();
  } catch (const EXmlParserError&) {
  } catch (const EXmlModelError&) {
  } catch (const EConvertError&) {
  }
  return 0;
}
