// libFuzzer target of the definition file reader: any text is either read as a definition
// file and as a user definition file or refused with the parser's or the reader's error.
// What was read is written out again, read back and written once more; the two texts must
// be the same.

#include <cstddef>
#include <cstdint>
#include <string>

#include "dbdef/CustomListSady.h"
#include "dbdef/DefinitionError.h"
#include "dbdef/DefinitionXml.h"
#include "dbdef/ListSady.h"
#include "files/XmlParser.h"
#include "platform/ConvertError.h"

namespace {

// The SERVERS element of a text; nullptr when it has none.
const TXmlElement* Servers(TXmlParser& parser, const std::string& text) {
  parser.Parse(text);
  return parser.Root().FindChild("SERVERS");
}

void ReadDefinitions(const std::string& input) {
  TXmlParser parser;
  const TXmlElement* servers = Servers(parser, input);
  if (!servers) return;
  tlist_sady definitions;
  ReadDefinitionServers(*servers, definitions, false, std::string());
  const std::string text = DefinitionFileText(definitions);
  TXmlParser again;
  const TXmlElement* written = Servers(again, text);
  if (!written) __builtin_trap();
  tlist_sady second;
  ReadDefinitionServers(*written, second, false, std::string());
  if (DefinitionFileText(second) != text) __builtin_trap();
}

void ReadUserDefinitions(const std::string& input) {
  TXmlParser parser;
  const TXmlElement* servers = Servers(parser, input);
  if (!servers) return;
  TCustomList_Sady users;
  ReadUserDefinitionServers(*servers, users);
  const std::string text = UserDefinitionFileText(users);
  TXmlParser again;
  const TXmlElement* written = Servers(again, text);
  if (!written) __builtin_trap();
  TCustomList_Sady second;
  ReadUserDefinitionServers(*written, second);
  if (UserDefinitionFileText(second) != text) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  for (const auto read : {&ReadDefinitions, &ReadUserDefinitions}) {
    try {
      read(input);
    } catch (const EXmlParserError&) {
    } catch (const EDefinitionError&) {
    } catch (const EConvertError&) {
    }
  }
  return 0;
}
