/*
 * Holds INI-style settings in memory as ordered sections of ordered name/value pairs. Section and
 * value names are matched ASCII case-insensitively after trimming, and section names also lose
 * outer backslashes. LoadFromText and SaveToText convert to and from text, quoting values that
 * would not survive trimming or line splitting. LoadFromFile and SaveToFile add the file handling,
 * and SaveToFile refuses early when CanWrite says the file or its folder can't be written.
 */
#include "app/config/SettingsStore.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Strings of different length are unequal. Only A–Z are folded to lower case.
bool SameAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view TrimView(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Key paths are compared without their outer backslashes and blanks.
std::string_view NormalSection(std::string_view section) {
  section = TrimView(section);
  while (!section.empty() && section.front() == '\\') section.remove_prefix(1);
  while (!section.empty() && section.back() == '\\') section.remove_suffix(1);
  return TrimView(section);
}

// The loader trims unquoted values and splits lines at '\n'. Leading or trailing blanks, control
// bytes, or a leading quote therefore force quoting. A quote inside an otherwise plain value is
// written raw and read back raw.
bool NeedsQuotes(std::string_view value) {
  if (value.empty()) return false;
  if (IsBlank(value.front()) || IsBlank(value.back()) || value.front() == '"') return true;
  return std::any_of(value.begin(), value.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

std::string Quote(std::string_view value) {
  std::string out = "\"";
  for (char c : value) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          char buf[8];
          // Any other control byte becomes a two-digit hex escape; byte 0x01 is written as \x01.
          std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(c));
          out += buf;
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = AsciiLower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Undoes Quote; nullopt for a damaged quoted text.
std::optional<std::string> Unquote(std::string_view text) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
  text = text.substr(1, text.size() - 2);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // An unescaped quote inside the text marks it as damaged, and the whole line is then dropped
    // by the loader.
    if (c == '"') return std::nullopt;
    if (c != '\\') {
      out += c;
      continue;
    }
    // A trailing lone backslash has nothing to escape.
    if (++i >= text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\':
        out += '\\';
        break;
      case '"':
        out += '"';
        break;
      case 'r':
        out += '\r';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'x': {
        // Exactly two hex digits must follow, so "\x4" at the end of the text fails.
        if (i + 2 >= text.size()) return std::nullopt;
        int hi = HexDigit(text[i + 1]);
        int lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return out;
}

// The loader splits a line at its first '=', so a name can't contain one. A name beginning with
// '[', ';' or '#' would read back as a header or a comment.
void CheckName(std::string_view name) {
  if (TrimView(name).empty()) throw ESettingsError("Empty setting name.");
  if (name.find_first_of("=\r\n") != std::string_view::npos)
    throw ESettingsError("Invalid setting name \"" + std::string(name) + "\".");
  char first = TrimView(name).front();
  if (first == '[' || first == ';' || first == '#')
    throw ESettingsError("Invalid setting name \"" + std::string(name) + "\".");
}

// A ']' would end the header early, and a newline would split it across two lines.
void CheckSection(std::string_view section) {
  if (NormalSection(section).empty()) throw ESettingsError("Empty section name.");
  if (section.find_first_of("]\r\n") != std::string_view::npos)
    throw ESettingsError("Invalid section name \"" + std::string(section) + "\".");
}

}  // namespace

// Accepts an optional sign, then decimal digits, or hex after "0x" or "$". For example, "-$1F"
// gives -31 and " 0x10 " gives 16. The overflow test keeps the magnitude within LLONG_MAX, so the
// most negative long long is rejected.
std::optional<long long> TSettingsStore::ParseInteger(std::string_view text) {
  text = TrimView(text);
  if (text.empty()) return std::nullopt;
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  // The length checks require a digit after the prefix. "0x" alone stays decimal and then fails on
  // 'x'.
  if (text.size() > 2 && text[0] == '0' && AsciiLower(text[1]) == 'x') {
    base = 16;
    text.remove_prefix(2);
  } else if (text.size() > 1 && text[0] == '$') {
    base = 16;
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  unsigned long long value = 0;
  for (char c : text) {
    int d = HexDigit(c);
    if (d < 0 || d >= base) return std::nullopt;
    if (value > (static_cast<unsigned long long>(LLONG_MAX) - static_cast<unsigned>(d)) / base)
      return std::nullopt;
    value = value * base + static_cast<unsigned>(d);
  }
  long long v = static_cast<long long>(value);
  return negative ? -v : v;
}

const TSettingsStore::TSection* TSettingsStore::FindSection(std::string_view section) const {
  std::string_view key = NormalSection(section);
  for (const auto& s : m_Sections)
    if (SameAscii(s.Name, key)) return &s;
  return nullptr;
}

TSettingsStore::TSection* TSettingsStore::FindSection(std::string_view section) {
  // The mutable overload reuses the const search; the store owns the section, so the result may be
  // modified.
  return const_cast<TSection*>(std::as_const(*this).FindSection(section));
}

// A new section is stored under its normalized name. An existing one keeps the spelling it was
// first stored with.
TSettingsStore::TSection& TSettingsStore::AddSection(std::string_view section) {
  if (TSection* s = FindSection(section)) return *s;
  m_Sections.push_back({std::string(NormalSection(section)), {}});
  return m_Sections.back();
}

const std::string* TSettingsStore::FindValue(std::string_view section,
                                             std::string_view name) const {
  const TSection* s = FindSection(section);
  if (!s) return nullptr;
  std::string_view key = TrimView(name);
  for (const auto& v : s->Values)
    if (SameAscii(v.Name, key)) return &v.Value;
  return nullptr;
}

bool TSettingsStore::SectionExists(std::string_view section) const {
  return FindSection(section) != nullptr;
}

bool TSettingsStore::ValueExists(std::string_view section, std::string_view name) const {
  return FindValue(section, name) != nullptr;
}

std::vector<std::string> TSettingsStore::SectionNames() const {
  std::vector<std::string> out;
  for (const auto& s : m_Sections) out.push_back(s.Name);
  return out;
}

std::vector<std::string> TSettingsStore::ValueNames(std::string_view section) const {
  std::vector<std::string> out;
  if (const TSection* s = FindSection(section))
    for (const auto& v : s->Values) out.push_back(v.Name);
  return out;
}

std::string TSettingsStore::ReadString(std::string_view section, std::string_view name,
                                       const std::string& defaultValue) const {
  const std::string* v = FindValue(section, name);
  return v ? *v : defaultValue;
}

// Accepts values from INT_MIN through UINT32_MAX. Values above INT_MAX wrap through 32 bits, so
// "4294967295" and "$FFFFFFFF" both read as -1. Text that isn't an integer, or is out of range,
// yields the default.
int TSettingsStore::ReadInteger(std::string_view section, std::string_view name,
                                int defaultValue) const {
  const std::string* v = FindValue(section, name);
  if (!v) return defaultValue;
  std::optional<long long> n = ParseInteger(*v);
  if (!n || *n < INT_MIN || *n > static_cast<long long>(UINT32_MAX)) return defaultValue;
  return static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(*n)));
}

// Reads "true" and "false" in any letter case, or else any integer, where non-zero means true.
// Anything else yields the default.
bool TSettingsStore::ReadBool(std::string_view section, std::string_view name,
                              bool defaultValue) const {
  const std::string* v = FindValue(section, name);
  if (!v) return defaultValue;
  if (SameAscii(TrimView(*v), "true")) return true;
  if (SameAscii(TrimView(*v), "false")) return false;
  std::optional<long long> n = ParseInteger(*v);
  return n ? *n != 0 : defaultValue;
}

// Both names are checked before AddSection, so a rejected write creates no section. An existing
// value keeps its name spelling and position and only takes the new value. The value itself is
// unrestricted; SaveToText quotes it as needed.
void TSettingsStore::WriteString(std::string_view section, std::string_view name,
                                 std::string_view value) {
  CheckSection(section);
  CheckName(name);
  TSection& s = AddSection(section);
  std::string_view key = TrimView(name);
  for (auto& v : s.Values)
    if (SameAscii(v.Name, key)) {
      v.Value = value;
      return;
    }
  s.Values.push_back({std::string(key), std::string(value)});
}

void TSettingsStore::WriteInteger(std::string_view section, std::string_view name,
                                  long long value) {
  WriteString(section, name, std::to_string(value));
}

void TSettingsStore::WriteBool(std::string_view section, std::string_view name, bool value) {
  WriteString(section, name, value ? "1" : "0");
}

// Removes every value whose name matches, not just the first.
void TSettingsStore::DeleteValue(std::string_view section, std::string_view name) {
  TSection* s = FindSection(section);
  if (!s) return;
  std::string_view key = TrimView(name);
  std::erase_if(s->Values, [&](const TValue& v) { return SameAscii(v.Name, key); });
}

void TSettingsStore::EraseSection(std::string_view section) {
  std::string_view key = NormalSection(section);
  std::erase_if(m_Sections, [&](const TSection& s) { return SameAscii(s.Name, key); });
}

// Replaces the whole content. A UTF-8 byte order mark is skipped, and TrimView drops the '\r' of
// CRLF line ends.
void TSettingsStore::LoadFromText(std::string_view text) {
  m_Sections.clear();
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  TSection* current = nullptr;
  std::size_t pos = 0;
  // The `<=` lets a last line without '\n' be read. The position after it exceeds the size and
  // ends the loop.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = TrimView(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      // A damaged header drops the lines under it rather than filing them elsewhere.
      current = nullptr;
      if (line.back() != ']') continue;
      std::string_view name = line.substr(1, line.size() - 2);
      if (NormalSection(name).empty() || name.find(']') != std::string_view::npos) continue;
      current = &AddSection(name);
      continue;
    }
    std::size_t eq = line.find('=');
    // Lines before any header, under a dropped header, or without '=' are ignored.
    if (!current || eq == std::string_view::npos) continue;
    std::string_view name = TrimView(line.substr(0, eq));
    std::string_view raw = TrimView(line.substr(eq + 1));
    if (name.empty()) continue;
    std::string value;
    if (!raw.empty() && raw.front() == '"') {
      std::optional<std::string> unquoted = Unquote(raw);
      // A damaged quoted value drops the whole line, so an earlier or default value stays in
      // effect.
      if (!unquoted) continue;
      value = std::move(*unquoted);
    } else {
      value = raw;
    }
    // The first occurrence of a name wins, as with classic INI readers.
    bool seen = std::any_of(current->Values.begin(), current->Values.end(),
                            [&](const TValue& v) { return SameAscii(v.Name, name); });
    if (!seen) current->Values.push_back({std::string(name), std::move(value)});
  }
}

// Sections are separated by one empty line. Values are written in stored order, which for loaded
// text is the order of first occurrence.
std::string TSettingsStore::SaveToText() const {
  std::string out;
  bool first = true;
  for (const auto& s : m_Sections) {
    if (!first) out += '\n';
    first = false;
    out += '[' + s.Name + "]\n";
    for (const auto& v : s.Values) {
      out += v.Name;
      out += '=';
      out += NeedsQuotes(v.Value) ? Quote(v.Value) : v.Value;
      out += '\n';
    }
  }
  return out;
}

// The store is emptied even when the file can't be read. A missing file is not an error for the
// caller beyond the false result.
bool TSettingsStore::LoadFromFile(const fs::path& file) {
  m_Sections.clear();
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream buf;
  buf << in.rdbuf();
  // Only a hard read error counts. Reading to the end sets eof and failbit, which are normal here.
  if (in.bad()) return false;
  LoadFromText(buf.str());
  return true;
}

bool TSettingsStore::CanWrite(const fs::path& file) {
  std::error_code ec;
  fs::file_status st = fs::status(file, ec);
  if (fs::exists(st)) {
    if (!fs::is_regular_file(st)) return false;
    // A file without any write permission bit is read-only even for the super-user.
    if ((st.permissions() & (fs::perms::owner_write | fs::perms::group_write |
                             fs::perms::others_write)) == fs::perms::none)
      return false;
    // After the permission-bit check, access() decides for the real user.
    return ::access(file.c_str(), W_OK) == 0;
  }
  // The nearest existing ancestor decides whether the folder can be made and written.
  fs::path dir = file.parent_path();
  if (dir.empty()) dir = ".";
  // For a file that doesn't exist, the walk climbs until it reaches an existing path. The loop
  // stops with false when no parent is left. That path must be a directory the user can write and
  // search.
  while (!fs::exists(dir, ec)) {
    if (!dir.has_parent_path() || dir.parent_path() == dir) return false;
    dir = dir.parent_path();
  }
  return fs::is_directory(dir, ec) && ::access(dir.c_str(), W_OK | X_OK) == 0;
}

bool TSettingsStore::SaveToFile(const fs::path& file) const {
  if (!CanWrite(file)) return false;
  std::error_code ec;
  fs::path dir = file.parent_path();
  if (dir.empty()) dir = ".";
  // An error from create_directories is ignored here; the directory check that follows decides.
  fs::create_directories(dir, ec);
  if (!fs::is_directory(dir, ec)) return false;

  // A new settings file is readable by all, whatever the file mode mask.
  try {
    // Only filesystem_error turns into false. Any other exception from the writer propagates to
    // the caller.
    WriteFileAtomic(file, SaveToText(), static_cast<fs::perms>(0644));
  } catch (const fs::filesystem_error&) {
    return false;
  }
  return true;
}
