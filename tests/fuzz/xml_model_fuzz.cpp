// libFuzzer target of the XML model reader: any input is either read (with the repairs after
// reading) or refused with one of the reader's errors. Writing and reading again loses only
// objects without their owner, once: from the second writing on the text stays the same.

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
    LoadXmlModelText(model, input);
    TModel second;
    LoadXmlModelText(second, WriteXmlModel(model));
    std::string text = WriteXmlModel(second);
    TModel third;
    LoadXmlModelText(third, text);
    if (WriteXmlModel(third) != text) __builtin_trap();
  } catch (const EXmlParserError&) {
  } catch (const EXmlModelError&) {
  } catch (const EConvertError&) {
  }
  return 0;
}
