#include "core/tools.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <charconv>
#include <random>

namespace {

// The C.UTF-8 locale for case mapping, independent of the process locale.
locale_t Utf8Locale() {
  static locale_t loc = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (!l) l = newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
    return l;
  }();
  return loc;
}

// Decodes one UTF-8 sequence at s[i]; an invalid byte decodes as itself (Latin-1 range).
char32_t Decode(std::string_view s, std::size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  if (extra <= 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
    ++i;
    return c;
  }
  char32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((cc & 0xC0) != 0x80) {
      ++i;
      return c;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

void Encode(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

template <class Map>
std::string MapCase(std::string_view s, Map map) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out += static_cast<char>(map(c));
      ++i;
      continue;
    }
    std::size_t start = i;
    char32_t cp = Decode(s, i);
    if (i - start == 1 && cp >= 0x80) {
      out += s[start];  // an invalid byte stays as it is
      continue;
    }
    Encode(static_cast<char32_t>(map(static_cast<wint_t>(cp))), out);
  }
  return out;
}

bool IsTrimmed(unsigned char c) {
  return c <= ' ';
}

}  // namespace

std::string TrimLeft(std::string_view s) {
  std::size_t b = 0;
  while (b < s.size() && IsTrimmed(static_cast<unsigned char>(s[b]))) ++b;
  return std::string(s.substr(b));
}

std::string TrimRight(std::string_view s) {
  std::size_t e = s.size();
  while (e > 0 && IsTrimmed(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(0, e));
}

std::string Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsTrimmed(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && IsTrimmed(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

// ASCII letters map by themselves (as the locale maps them); only the others ask the
// locale, which is the slow part of a case mapping.
std::string UpperCase(std::string_view s) {
  return MapCase(s, [](wint_t c) -> wint_t {
    if (c < 0x80) return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
    return towupper_l(c, Utf8Locale());
  });
}

std::string LowerCase(std::string_view s) {
  return MapCase(s, [](wint_t c) -> wint_t {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    return towlower_l(c, Utf8Locale());
  });
}

std::string UpperAscii(std::string_view s) {
  std::string out(s);
  for (auto& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool SameText(std::string_view a, std::string_view b) {
  const auto trimmed = [](std::string_view s) {
    while (!s.empty() && IsTrimmed(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && IsTrimmed(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
  };
  const auto upper = [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
  };
  const std::string_view ta = trimmed(a), tb = trimmed(b);
  // ASCII characters compare without building upper-case copies. Upper-casing keeps an
  // ASCII character one byte, so the texts differ at the first pair of ASCII characters
  // that differ, or when one ends while the other goes on (the other's rest upper-cases
  // to something). A non-ASCII character leaves the rest to the full comparison.
  const std::size_t n = std::min(ta.size(), tb.size());
  std::size_t i = 0;
  for (; i < n; ++i) {
    const char x = ta[i], y = tb[i];
    if (static_cast<unsigned char>(x) >= 0x80 || static_cast<unsigned char>(y) >= 0x80) break;
    if (upper(x) != upper(y)) return false;
  }
  if (i == n) return ta.size() == tb.size();
  return UpperCase(ta) == UpperCase(tb);
}

int CompareText(std::string_view a, std::string_view b) {
  return UpperCase(a).compare(UpperCase(b));
}

bool SameLines(const TStrings& a, const TStrings& b) {
  return a == b;
}

TStrings SplitList(std::string_view text) {
  TStrings items;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    std::string item = UpperCase(Trim(text.substr(start, end - start)));
    if (!item.empty()) items.push_back(std::move(item));
    start = end + 1;
  }
  return items;
}

std::size_t FindText(std::string_view text, std::string_view what, std::size_t from) {
  if (what.empty()) return std::string_view::npos;
  std::string upText = UpperCase(text), upWhat = UpperCase(what);
  // Case mapping keeps byte lengths for nearly all letters; fall back to an exact scan
  // of the original when it does not, so positions always refer to the original text.
  if (upText.size() != text.size() || upWhat.size() != what.size()) return text.find(what, from);
  return upText.find(upWhat, from);
}

std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view by) {
  if (what.empty()) return std::string(text);
  // Case mapping turns letters into letters only, so a text without one of the searched
  // text's other ASCII characters (the "%" of "%colname%") holds no match.
  for (const char c : what) {
    const auto u = static_cast<unsigned char>(c);
    const bool letter = (u | 0x20) >= 'a' && (u | 0x20) <= 'z';
    if (u < 0x80 && !letter) {
      if (text.find(c) == std::string_view::npos) return std::string(text);
      break;
    }
  }
  std::string upText = UpperCase(text), upWhat = UpperCase(what);
  bool sameLengths = upText.size() == text.size() && upWhat.size() == what.size();
  const std::string_view hay = sameLengths ? std::string_view(upText) : text;
  const std::string_view needle = sameLengths ? std::string_view(upWhat) : what;
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (true) {
    std::size_t hit = hay.find(needle, pos);
    if (hit == std::string_view::npos) break;
    out.append(text.substr(pos, hit - pos));
    out.append(by);
    pos = hit + what.size();
  }
  out.append(text.substr(pos));
  return out;
}

TStrings SplitLines(std::string_view text) {
  TStrings lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::string JoinLines(const TStrings& lines) {
  std::size_t total = 0;
  for (const auto& l : lines) total += l.size() + 2;
  std::string out;
  out.reserve(total);
  for (const auto& l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n;
    char32_t min;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c >> 5) == 0x6) {
      n = 1;
      min = 0x80;
    } else if ((c >> 4) == 0xE) {
      n = 2;
      min = 0x800;
    } else if ((c >> 3) == 0x1E) {
      n = 3;
      min = 0x10000;
    } else {
      return false;
    }
    if (i + n >= s.size()) return false;
    char32_t cp = c & (0x3F >> n);
    for (std::size_t k = 1; k <= n; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n + 1;
  }
  return true;
}

std::string Cp1252ToUtf8(std::string_view s) {
  // Code points of 0x80..0x9F in Windows-1252; 0 marks the five unassigned bytes, which
  // are kept as the C1 control of the same number.
  static constexpr char16_t kHigh[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  std::string out;
  out.reserve(s.size() + s.size() / 4);
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else if (c < 0xA0) {
      char16_t cp = kHigh[c - 0x80];
      Encode(cp ? cp : c, out);
    } else {
      Encode(c, out);
    }
  }
  return out;
}

std::string EnsureUtf8(std::string_view s) {
  return IsValidUtf8(s) ? std::string(s) : Cp1252ToUtf8(s);
}

std::string_view Utf8Prefix(std::string_view s, std::size_t maxBytes) {
  if (s.size() <= maxBytes) return s;
  std::size_t end = maxBytes;
  // Step back over continuation bytes so that no sequence is cut.
  while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
  return s.substr(0, end);
}

std::vector<std::size_t> Utf8CharOffsets(std::string_view s) {
  std::vector<std::size_t> offsets;
  offsets.reserve(s.size() + 1);
  for (std::size_t pos = 0; pos < s.size();) {
    offsets.push_back(pos);
    std::size_t next = pos;
    Decode(s, next);  // an invalid byte advances by one
    pos = next;
  }
  offsets.push_back(s.size());
  return offsets;
}

std::size_t Utf8CharCount(std::string_view s) {
  return Utf8CharOffsets(s).size() - 1;
}

bool TryStrToInt(std::string_view s, long long& value) {
  std::string t = Trim(s);
  if (t.empty()) return false;
  const char* b = t.data();
  const char* e = b + t.size();
  if (*b == '+') ++b;
  auto [ptr, ec] = std::from_chars(b, e, value);
  return ec == std::errc() && ptr == e;
}

TPoint RandomPosition() {
  thread_local std::mt19937 gen{std::random_device{}()};
  std::uniform_int_distribution<int> dist(20, 219);
  return {dist(gen), dist(gen)};
}
