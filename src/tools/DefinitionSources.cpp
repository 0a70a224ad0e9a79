#include "tools/DefinitionSources.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "app/config/ListScriptLang.h"
#include "core/DataType.h"
#include "core/Template.h"
#include "core/TextObjectType.h"
#include "core/UserEdit.h"
#include "core/tools.h"
#include "dbdef/DefinitionXml.h"
#include "dbdef/ListSady.h"
#include "platform/AtomicFile.h"
#include "platform/Guid.h"

namespace fs = std::filesystem;

namespace {

// The message has the form "path:line: what", and the line is left out when it is 0 or less. Fail
// never returns, which is why Flag and ScriptLanguageNumber can end on it without a return.
[[noreturn]] void Fail(const fs::path& file, int line, const std::string& what) {
  std::string where = file.string();
  if (line > 0) where += ":" + std::to_string(line);
  throw EDefinitionSourceError(where + ": " + what);
}

// The lines of a text file without line ends; a missing file is an error unless optional.
std::vector<std::string> ReadLines(const fs::path& file, bool optional = false) {
  // Binary mode stops the stream from translating line ends, so the '\r' strip below makes CRLF
  // and LF files read alike.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (optional) return {};
    Fail(file, 0, "cannot be read");
  }
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Blank lines are skipped, and so are lines whose first non-blank character is '#', such as "   #
// note".
bool Ignored(const std::string& line) {
  const std::string t = Trim(line);
  return t.empty() || t[0] == '#';
}

// Splits on every '|' with no escape and trims each piece. A trailing bar adds an empty field: "a
// | b |" gives "a", "b", "". An empty line gives one empty field.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = line.find('|', start);
    out.push_back(
        Trim(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
    if (bar == std::string::npos) return out;
    start = bar + 1;
  }
}

// An empty field reads as 0, not as an error. Otherwise the whole text must be a number that fits
// in 32 bits: "12x" stops parsing at 2 of 3 characters and fails, and a stoll exception such as
// out_of_range sets used to 0 so it fails too.
std::int32_t Number(const std::string& text, const fs::path& file, int line,
                    const std::string& field) {
  if (text.empty()) return 0;
  std::size_t used = 0;
  long long v = 0;
  try {
    v = std::stoll(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != text.size() || v < INT32_MIN || v > INT32_MAX)
    Fail(file, line, field + " is no number: \"" + text + "\"");
  return static_cast<std::int32_t>(v);
}

// The number of a script language a template is written in (the built-in languages).
std::int32_t ScriptLanguageNumber(const std::string& name, const fs::path& file, int line) {
  // The match ignores case; any other name, the empty one included, fails.
  if (SameText(name, "JScript")) return TListScriptLang::kJScript;
  if (SameText(name, "VBScript")) return TListScriptLang::kVBScript;
  Fail(file, line, "unknown script language \"" + name + "\"");
}

// Matching "yes" and "no" ignores case, and an empty field means no. Other words such as "true"
// are refused.
bool Flag(const std::string& text, const fs::path& file, int line, const std::string& field) {
  if (text == "1" || SameText(text, "yes")) return true;
  if (text.empty() || text == "0" || SameText(text, "no")) return false;
  Fail(file, line, field + " must be yes or no: \"" + text + "\"");
}

TGuid GuidOf(const std::string& text, const fs::path& file, int line) {
  auto g = StringToGuid(text);
  if (!g) Fail(file, line, "malformed GUID \"" + text + "\"");
  return *g;
}

// Keys are stored lower-cased so lookups ignore case, and each value keeps its line for later
// error messages.
struct TSettings {
  std::map<std::string, std::pair<std::string, int>> Values;  // lower-case key: value, line
};

TSettings ReadSettings(const fs::path& file) {
  TSettings s;
  const auto lines = ReadLines(file);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (Ignored(lines[i])) continue;
    const std::size_t eq = lines[i].find('=');
    // The key ends at the first '=', so a value may itself contain '='.
    if (eq == std::string::npos) Fail(file, static_cast<int>(i + 1), "expected \"key = value\"");
    const std::string key = LowerCase(Trim(lines[i].substr(0, eq)));
    // The value keeps inner blanks; one blank after "=" is the separator.
    std::string value = lines[i].substr(eq + 1);
    // Worked example: "name =  A B " gives the value " A B". One blank is dropped after '=', and
    // trailing blanks and tabs are cut.
    if (!value.empty() && value[0] == ' ') value.erase(0, 1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
    // Keys are compared after lower-casing, so "Name" and "name" in one file count as the same key
    // given twice.
    if (!s.Values.emplace(key, std::make_pair(value, static_cast<int>(i + 1))).second)
      Fail(file, static_cast<int>(i + 1), "\"" + key + "\" given twice");
  }
  return s;
}

// Fills one TModelDef from one database folder. m_Line is shared state: Take sets it, and later
// checks read it to name a line.
class TDatabaseReader {
 public:
  TDatabaseReader(const fs::path& folder, TModelDef& def) : m_Folder(folder), m_Def(def) {}

  // The order matters. Types come before the definition because defaulttype is looked up among the
  // read types. Key words come before variables because ReadVariables appends the variable that
  // ReadKeyWords builds.
  void Read() {
    ReadTypes();
    ReadDefinition();
    ReadKeyWords();
    ReadVariables();
    ReadUserEditors();
    ReadTextObjectTypes();
    ReadTemplates();
  }

 private:
  // Removing each taken key lets ReadDefinition report any key left over as unknown. A missing
  // required key fails with no line number. A missing optional key gives an empty string and
  // leaves m_Line as it was.
  std::string Take(TSettings& s, const char* key, bool required = true) {
    auto it = s.Values.find(key);
    if (it == s.Values.end()) {
      if (required) Fail(m_Folder / "definition.ini", 0, std::string("\"") + key + "\" is missing");
      return {};
    }
    m_Line = it->second.second;
    std::string v = it->second.first;
    s.Values.erase(it);
    return v;
  }

  void ReadDefinition() {
    const fs::path file = m_Folder / "definition.ini";
    TSettings s = ReadSettings(file);
    m_Def.Name = Take(s, "name");
    m_Def.ID = Number(Take(s, "id"), file, m_Line, "id");
    m_Def.GUID = GuidOf(Take(s, "guid"), file, m_Line);
    m_Def.Description = {Take(s, "description", false)};
    m_Def.MaxLengthTableName =
        static_cast<std::uint16_t>(Number(Take(s, "maxlengthtablename"), file, m_Line, "limit"));
    m_Def.MaxLengthColName =
        static_cast<std::uint16_t>(Number(Take(s, "maxlengthcolname"), file, m_Line, "limit"));
    m_Def.MaxLengthIndexName =
        static_cast<std::uint16_t>(Number(Take(s, "maxlengthindexname"), file, m_Line, "limit"));
    m_Def.DefaultChar = Take(s, "defaultchar");
    m_Def.InvalidCharacters = Take(s, "invalidcharacters");
    m_Def.DelimCharactersParser = Take(s, "delimcharactersparser");
    // The key must be present and must not be empty.
    if (m_Def.DelimCharactersParser.empty()) Fail(file, m_Line, "the parser delimiters are empty");
    m_Def.DelimCharactersScript = Take(s, "delimcharactersscript", false);
    m_Def.DefaultForeignKeyName = Take(s, "defaultforeignkeyname");
    const std::string defaultType = Take(s, "defaulttype");
    const TDataType* type = TypeByName(defaultType);
    if (!type) Fail(file, m_Line, "default type \"" + defaultType + "\" is no type of types.txt");
    m_Def.DefaultTypeId = type->ID;
    // The key is optional, and an empty value reads as no.
    m_Def.Disabled = Flag(Take(s, "disabled", false), file, m_Line, "disabled");
    // Whatever Take did not consume is unknown. The first one in map order, which is sorted by
    // lower-case key, is the one reported with its line.
    if (!s.Values.empty())
      Fail(file, s.Values.begin()->second.second,
           "unknown key \"" + s.Values.begin()->first + "\"");
  }

  // A linear search that ignores case; it returns null when no type has the name.
  const TDataType* TypeByName(const std::string& name) const {
    for (const TDataType* t : m_Def.DataTypes)
      if (SameText(t->Name, name)) return t;
    return nullptr;
  }

  void ReadTypes() {
    const fs::path file = m_Folder / "types.txt";
    const auto lines = ReadLines(file);
    // Export targets are resolved only after every type is read, so a type may name one that comes
    // later in the file.
    std::vector<std::pair<TDataType*, std::pair<std::string, int>>> exports;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (Ignored(lines[i])) continue;
      const int ln = static_cast<int>(i + 1);
      const auto f = Fields(lines[i]);
      if (f.size() != 16) Fail(file, ln, "a type has 16 fields, found " + std::to_string(f.size()));
      auto t = std::make_unique<TDataType>(nullptr);
      t->ID = Number(f[0], file, ln, "id");
      // Ids must be positive and unique within the folder.
      if (t->ID <= 0 || m_Def.DataTypes.FindById(t->ID))
        Fail(file, ln, "type id missing or repeated");
      t->Name = f[1];
      if (t->Name.empty() || TypeByName(t->Name)) Fail(file, ln, "type name missing or repeated");
      // The GUID depends only on the folder name and the type name. Renaming either one gives the
      // type a different GUID.
      t->GUID = GuidOf(StableGuid(m_Folder.filename().string() + "/type/" + t->Name), file, ln);
      t->PhysicalName = f[2];
      t->IsLength = Flag(f[3], file, ln, "length");
      t->IsDecimal = Flag(f[4], file, ln, "scale");
      t->MinLength = Number(f[5], file, ln, "min length");
      t->MaxLength = Number(f[6], file, ln, "max length");
      t->DefaultLength = Number(f[7], file, ln, "default length");
      t->MinDecimal = Number(f[8], file, ln, "min scale");
      t->MaxDecimal = Number(f[9], file, ln, "max scale");
      t->DefaultDecimal = Number(f[10], file, ln, "default scale");
      if (t->IsLength && (t->MinLength > t->MaxLength || t->DefaultLength < t->MinLength ||
                          t->DefaultLength > t->MaxLength))
        Fail(file, ln, "length limits do not hold the default");
      if (t->IsDecimal && (t->MinDecimal > t->MaxDecimal || t->DefaultDecimal < t->MinDecimal ||
                           t->DefaultDecimal > t->MaxDecimal))
        Fail(file, ln, "scale limits do not hold the default");
      t->TransformCode = f[11];
      t->TransformTo = f[12];
      t->ExportToLength = Number(f[14], file, ln, "export length");
      t->ExportToDecimal = Number(f[15], file, ln, "export scale");
      TDataType* raw = t.get();
      m_Def.DataTypes.Append(std::move(t));
      // Field 13 names the export type; when it is empty the type has no export.
      if (!f[13].empty()) exports.push_back({raw, {f[13], ln}});
    }
    m_Def.DataTypes.RecomputeLastId();
    if (m_Def.DataTypes.Empty()) Fail(file, 0, "no data types");
    for (auto& [type, ref] : exports) {
      const TDataType* target = TypeByName(ref.first);
      if (!target)
        Fail(file, ref.second, "export type \"" + ref.first + "\" is no type of this file");
      type->ExportToId = target->ID;
    }
  }

  // Key words are upper-cased, and repeats are skipped after upper-casing. The file must give at
  // least one key word.
  void ReadKeyWords() {
    const fs::path file = m_Folder / "keywords.txt";
    // Slashes at both ends keep the outer blanks when the value is read back trimmed.
    std::string padded = "/ ";
    for (const auto& line : ReadLines(file)) {
      if (Ignored(line)) continue;
      const std::string word = UpperCase(Trim(line));
      if (std::find(m_Def.KeyWords.begin(), m_Def.KeyWords.end(), word) != m_Def.KeyWords.end())
        continue;
      m_Def.KeyWords.push_back(word);
      padded += word + " ";
    }
    if (m_Def.KeyWords.empty()) Fail(file, 0, "no key words");
    // Worked example: the key words SELECT and FROM give "cKeyWords / SELECT FROM /".
    m_KeyWordVariable = "cKeyWords " + padded + "/";
  }

  // Each trimmed line needs a blank between its name and its value. The key-word variable always
  // goes last.
  void ReadVariables() {
    const fs::path file = m_Folder / "variables.txt";
    const auto lines = ReadLines(file);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (Ignored(lines[i])) continue;
      const std::string line = Trim(lines[i]);
      if (line.find(' ') == std::string::npos)
        Fail(file, static_cast<int>(i + 1), "expected \"name value\"");
      m_Def.Variables.Lines.push_back(line);
    }
    m_Def.Variables.Lines.push_back(m_KeyWordVariable);
  }

  // The file is optional. Id and Ord count the accepted lines from 1 in file order. In the items
  // field ';' becomes CRLF, so "a;b" is stored as two lines.
  void ReadUserEditors() {
    const fs::path file = m_Folder / "usereditors.txt";
    const auto lines = ReadLines(file, true);
    int order = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (Ignored(lines[i])) continue;
      const int ln = static_cast<int>(i + 1);
      const auto f = Fields(lines[i]);
      if (f.size() != 7) Fail(file, ln, "a user editor has 7 fields");
      auto* u = m_Def.UserEdits.Append(std::make_unique<TUserEdit>(nullptr));
      auto* e = static_cast<TUserEdit*>(u);
      e->ID = ++order;
      e->Name = f[0];
      e->GUID = GuidOf(StableGuid(m_Folder.filename().string() + "/editor/" + f[0]), file, ln);
      e->Caption = f[1];
      e->Type = static_cast<std::uint8_t>(Number(f[2], file, ln, "kind"));
      e->Level = static_cast<std::uint8_t>(Number(f[3], file, ln, "level"));
      e->Default = f[4];
      e->Ord = order;
      e->Length = Number(f[5], file, ln, "length");
      e->Items = ReplaceAll(f[6], ";", "\r\n");
    }
    m_Def.UserEdits.RecomputeLastId();
  }

  // The file is optional. Field 0 is the numeric kind, and field 1 serves as the name, the default
  // name and the GUID key. Ids count from 1 in file order.
  void ReadTextObjectTypes() {
    const fs::path file = m_Folder / "textobjecttypes.txt";
    const auto lines = ReadLines(file, true);
    int id = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (Ignored(lines[i])) continue;
      const int ln = static_cast<int>(i + 1);
      const auto f = Fields(lines[i]);
      if (f.size() != 2) Fail(file, ln, "a text object type has 2 fields");
      auto* t = static_cast<TTextObjectType*>(
          m_Def.TextObjectTypes.Append(std::make_unique<TTextObjectType>(nullptr)));
      t->ID = ++id;
      t->Name = f[1];
      t->GUID = GuidOf(StableGuid(m_Folder.filename().string() + "/textobject/" + f[1]), file, ln);
      t->TextObjectType = Number(f[0], file, ln, "kind");
      t->DefaultName = f[1];
    }
    m_Def.TextObjectTypes.RecomputeLastId();
  }

  void ReadTemplates() {
    const fs::path folder = m_Folder / "templates";
    std::vector<fs::path> files;
    std::error_code ec;
    // When the folder cannot be opened, ec is set and the loop sees no entries. The check after
    // the loop turns that into an error.
    for (const auto& entry : fs::directory_iterator(folder, ec))
      if (entry.path().extension() == ".tpl") files.push_back(entry.path());
    if (ec) Fail(folder, 0, "cannot be listed");
    // createdatabase first, the others by name: the order does not change between builds.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
      const bool ac = SameText(a.stem().string(), "createdatabase");
      const bool bc = SameText(b.stem().string(), "createdatabase");
      // A file named createdatabase, in any case, sorts first. The others follow in byte order of
      // their file names, so the comparison is case-sensitive.
      if (ac != bc) return ac;
      return a.filename().string() < b.filename().string();
    });
    int id = 0;
    for (const fs::path& file : files) {
      auto lines = ReadLines(file);
      auto* t =
          static_cast<TTemplate*>(m_Def.Templates.Append(std::make_unique<TTemplate>(nullptr)));
      t->ID = ++id;
      t->Name = file.stem().string();
      // The GUID is taken from the file's stem before the headers are read. A "## name:" header
      // renames the template but keeps this GUID.
      t->GUID = GuidOf(StableGuid(m_Folder.filename().string() + "/template/" + t->Name), file, 0);
      t->Caption = t->Name;
      t->Level = tlDatabase;
      t->Author = "Veltrand";
      t->Version = "1";
      std::size_t first = 0;
      // Headers are only the "##" lines at the very top of the file, such as "## caption: Main". A
      // header without a colon has an empty value. The first other line starts the body, and later
      // "##" lines are body text.
      while (first < lines.size() && lines[first].rfind("##", 0) == 0) {
        const std::string header = Trim(lines[first].substr(2));
        const std::size_t colon = header.find(':');
        const std::string key = colon == std::string::npos ? header : Trim(header.substr(0, colon));
        const std::string value = colon == std::string::npos ? "" : Trim(header.substr(colon + 1));
        if (SameText(key, "caption"))
          t->Caption = value;
        else if (SameText(key, "description"))
          t->Description = value;
        else if (SameText(key, "language"))
          t->Language = ScriptLanguageNumber(value, file, static_cast<int>(first + 1));
        else if (SameText(key, "category"))
          t->Category = static_cast<std::uint8_t>(
              Number(value, file, static_cast<int>(first + 1), "category"));
        else if (SameText(key, "mainscript"))
          t->MainScript = Number(value, file, static_cast<int>(first + 1), "mainscript") != 0;
        else if (SameText(key, "name") && !value.empty())
          t->Name = value;
        else if (SameText(key, "languagewin") && !value.empty())
          t->LanguageWin = value;
        else if (SameText(key, "eventscripttype"))
          t->EventScriptType = static_cast<std::uint8_t>(
              Number(value, file, static_cast<int>(first + 1), "eventscripttype"));
        else
          Fail(file, static_cast<int>(first + 1), "unknown header \"" + key + "\"");
        ++first;
      }
      // Body lines are kept as they are, without trimming.
      for (std::size_t i = first; i < lines.size(); ++i) {
        if (lines[i].find("]]>") != std::string::npos)
          Fail(file, static_cast<int>(i + 1), "\"]]>\" cannot be stored in the definition file");
        t->Value.push_back(lines[i]);
      }
      // A file made only of headers fails.
      if (t->Value.empty()) Fail(file, 0, "empty template");
    }
    m_Def.Templates.RecomputeLastId();
    // These names are checked after the header renames, and the check ignores case.
    for (const char* needed : {"createdatabase", "PreviewTable", "PreviewRelation"}) {
      bool found = false;
      for (const TTemplate* t : m_Def.Templates) found = found || SameText(t->Name, needed);
      if (!found) Fail(folder, 0, std::string("template \"") + needed + "\" is missing");
    }
  }

  fs::path m_Folder;
  TModelDef& m_Def;
  int m_Line = 0;
  std::string m_KeyWordVariable;
};

}  // namespace

// The same key always gives the same GUID string. The seed of the second hash depends on the first
// hash, so the two halves differ.
std::string StableGuid(const std::string& key) {
  // Two 64-bit FNV-1a hashes with different offsets give the 16 bytes.
  auto fnv = [&key](std::uint64_t h) {
    for (unsigned char c : key) {
      h ^= c;
      h *= 1099511628211ULL;
    }
    return h;
  };
  const std::uint64_t a = fnv(14695981039346656037ULL), b = fnv(0x84222325CBF29CE4ULL ^ a);
  TGuid g;
  for (int i = 0; i < 8; ++i) {
    g.Bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(a >> (8 * i));
    g.Bytes[static_cast<std::size_t>(8 + i)] = static_cast<std::uint8_t>(b >> (8 * i));
  }
  // These masks fix the high nibble of byte 7 to 5 and the top two bits of byte 8 to 10. The other
  // bits come from the hashes.
  g.Bytes[7] = static_cast<std::uint8_t>((g.Bytes[7] & 0x0F) | 0x50);  // name-based
  g.Bytes[8] = static_cast<std::uint8_t>((g.Bytes[8] & 0x3F) | 0x80);
  return GuidToString(g);
}

// into is cleared first. A "version " line sets the version, and a later one replaces it. Every
// other line is a folder name relative to the root, and each is read as soon as it is met. Its
// database id is then compared with those of the folders already read.
void ReadDefinitionSources(const std::string& folder, tlist_sady& into) {
  into.Clear();
  const fs::path root(folder);
  const fs::path list = root / "definitions.txt";
  const auto lines = ReadLines(list);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (Ignored(lines[i])) continue;
    const std::string line = Trim(lines[i]);
    if (line.rfind("version ", 0) == 0) {
      into.Version = Trim(line.substr(8));
      continue;
    }
    if (!fs::is_directory(root / line))
      Fail(list, static_cast<int>(i + 1), "no folder \"" + line + "\"");
    auto* def = static_cast<TModelDef*>(into.Append(std::make_unique<TModelDef>(nullptr)));
    TDatabaseReader(root / line, *def).Read();
    for (const TModelDef* other : into)
      if (other != def && other->ID == def->ID)
        Fail(list, static_cast<int>(i + 1), "database id " + std::to_string(def->ID) + " repeated");
  }
  if (into.Version.empty()) Fail(list, 0, "no \"version\" line");
  if (into.Empty()) Fail(list, 0, "no database folders");
}

// The whole text is built in memory before anything is written. A filesystem_error from the write
// comes back as a definition-source error naming the output file.
void AssembleDefinitionFile(const std::string& sourcesFolder, const std::string& outputFile) {
  tlist_sady defs;
  ReadDefinitionSources(sourcesFolder, defs);
  const std::string text = DefinitionFileText(defs);
  const fs::path target(outputFile);
  if (target.has_parent_path()) fs::create_directories(target.parent_path());
  try {
    WriteFileAtomic(target, text);
  } catch (const fs::filesystem_error& e) {
    Fail(target, 0, std::string("cannot be written: ") + e.what());
  }
}
