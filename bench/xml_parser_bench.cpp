// Parsing speed of the XML parser on a generated text shaped like a model file:
// entities with nested attributes, escaped texts, CDATA descriptions and fonts and points.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "files/XmlParser.h"
#include "files/XmlTools.h"

namespace {

// The size test runs before each entity, so the result passes targetBytes by up to one entity plus
// the closing tags.
std::string MakeModelText(std::size_t targetBytes) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<MODEL>\r\n<PROPERTIES>\r\n";
  text.reserve(targetBytes + 4096);
  text += XmlStringElement("NAME", "Benchmark model & co") + "\r\n";
  text += XmlFontElement(TFont{}) + "\r\n</PROPERTIES>\r\n<ERD>\r\n<ENTITIES>\r\n";
  // One CDATA text, built once and shared by every entity, holding line breaks and angle brackets.
  const std::string notes =
      XmlCData("Stores one row per order line.\r\nKeyed by <ORDER_ID>, LINE_NO.\r\n");
  for (int id = 1; text.size() < targetBytes; ++id) {
    const std::string name = "ENTITY_" + std::to_string(id);
    text += "<ENTITY>\r\n";
    text += XmlIntegerElement("ID", id) + "\r\n";
    text += XmlStringElement("NAME", name) + "\r\n";
    text += XmlStringElement("GUID", "{6F9619FF-8B86-D011-B42D-00C04FC964FF}") + "\r\n";
    text += XmlElement("DESCRIPTION", notes) + "\r\n";
    // Coordinates vary with id: id 8001 gives the point (8001 % 4000, 8001 / 7) = (1, 1143).
    text += XmlPointElement("POSITION", TPoint{id % 4000, id / 7}) + "\r\n";
    text += XmlDateTimeElement("CREATED", 45292.5 + id) + "\r\n";
    text += "<ATTRIBUTES>\r\n";
    for (int a = 1; a <= 8; ++a) {
      text += "<ATTRIBUTE>";
      text += XmlIntegerElement("ID", id * 100 + a);
      // Each name carries <, >, & and quotes, characters XML must escape, so every attribute name
      // tests them.
      text += XmlStringElement("NAME", "column_" + std::to_string(a) + " <pk> & 'fk'");
      text += XmlIntegerElement("DATATYPE", a % 5);
      text += XmlBooleanElement("NOTNULL", a == 1);
      // Attribute 2 gets a non-empty CDATA default; the others an empty CDATA section.
      text += XmlElement("DEFAULTVALUE", XmlCData(a == 2 ? "now()" : ""));
      text += "</ATTRIBUTE>\r\n";
    }
    text += "</ATTRIBUTES>\r\n</ENTITY>\r\n";
  }
  text += "</ENTITIES>\r\n</ERD>\r\n</MODEL>\r\n";
  return text;
}

// Depth-first with an explicit stack rather than recursion; the root itself is not counted, only
// the children of every node.
std::size_t CountNodes(const TXmlElement& root) {
  std::size_t count = 0;
  std::vector<const TXmlElement*> pending{&root};
  while (!pending.empty()) {
    const TXmlElement* node = pending.back();
    pending.pop_back();
    count += node->ChildCount();
    for (const TXmlElement& child : node->Children()) pending.push_back(&child);
  }
  return count;
}

const std::string& ModelText() {
  // Built once on first call: 50u << 20 is 50 MiB, shared by both benchmarks and kept out of their
  // timed loops.
  static const std::string text = MakeModelText(50u << 20);
  return text;
}

void BM_ParseModelText(benchmark::State& state) {
  const std::string& text = ModelText();
  for (auto _ : state) {
    TXmlParser parser;
    parser.Parse(text);
    benchmark::DoNotOptimize(parser.Root().ChildCount());
  }
  // A separate parse after the timed loop supplies the node count, so counting stays out of the
  // timing.
  TXmlParser parser;
  parser.Parse(text);
  state.counters["nodes"] = static_cast<double>(CountNodes(parser.Root()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
// Rates from wall-clock time and from process CPU time: the second is steadier when other
// work shares the machine.
BENCHMARK(BM_ParseModelText)->Unit(benchmark::kMillisecond)->UseRealTime();
// Registered again without UseRealTime, so this run's rate comes from CPU time.
BENCHMARK(BM_ParseModelText)->Unit(benchmark::kMillisecond);

void BM_TokenizeModelText(benchmark::State& state) {
  const std::string& text = ModelText();
  for (auto _ : state) {
    TWorkList tokens = TokenizeXml(text);
    benchmark::DoNotOptimize(tokens.size());
  }
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
  // Tokenizes once more outside the loop only to report the token count.
  state.counters["tokens"] = static_cast<double>(TokenizeXml(text).size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_TokenizeModelText)->Unit(benchmark::kMillisecond)->UseRealTime();
// CPU-time counterpart of the registration above.
BENCHMARK(BM_TokenizeModelText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
