#include "files/XmlTools.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

namespace {

constexpr long long kMsPerDay = 86400000;
constexpr std::chrono::sys_days kDayZero{std::chrono::year{1899} / std::chrono::December / 30};
// 1 January 0001 and 31 December 9999 as day numbers: the range four-digit years cover.
constexpr long long kFirstDay = -693593;
constexpr long long kLastDay = 2958465;

void AppendElement(std::string& out, std::string_view name, std::string_view value) {
  out += '<';
  out += name;
  out += '>';
  out += value;
  out += "</";
  out += name;
  out += '>';
}

void AppendPadded(std::string& out, unsigned value, int width) {
  std::string digits = std::to_string(value);
  for (int i = static_cast<int>(digits.size()); i < width; ++i) out += '0';
  out += digits;
}

// Reads 1 to maxDigits decimal digits from the front of `text`.
std::optional<int> TakeNumber(std::string_view& text, int maxDigits) {
  int value = 0;
  int count = 0;
  while (!text.empty() && text.front() >= '0' && text.front() <= '9' && count < maxDigits) {
    value = value * 10 + (text.front() - '0');
    text.remove_prefix(1);
    ++count;
  }
  if (count == 0) return std::nullopt;
  return value;
}

bool TakeChar(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// "M/d/yyyy" to a day number.
std::optional<long long> ParseDate(std::string_view text) {
  text = TrimSpaces(text);
  auto month = TakeNumber(text, 2);
  if (!month || !TakeChar(text, '/')) return std::nullopt;
  auto day = TakeNumber(text, 2);
  if (!day || !TakeChar(text, '/')) return std::nullopt;
  auto year = TakeNumber(text, 4);
  if (!year || !text.empty() || *year < 1) return std::nullopt;
  std::chrono::year_month_day date{std::chrono::year{*year},
                                   std::chrono::month{static_cast<unsigned>(*month)},
                                   std::chrono::day{static_cast<unsigned>(*day)}};
  if (!date.ok()) return std::nullopt;
  return (std::chrono::sys_days{date} - kDayZero).count();
}

// "h:nn:ss" to a fraction of a day.
std::optional<double> ParseTime(std::string_view text) {
  text = TrimSpaces(text);
  auto hour = TakeNumber(text, 2);
  if (!hour || !TakeChar(text, ':')) return std::nullopt;
  auto minute = TakeNumber(text, 2);
  if (!minute || !TakeChar(text, ':')) return std::nullopt;
  auto second = TakeNumber(text, 2);
  if (!second || !text.empty() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  return static_cast<double>((*hour * 3600 + *minute * 60 + *second) * 1000LL) / kMsPerDay;
}

}  // namespace

std::string XmlElement(std::string_view name, std::string_view value) {
  std::string out;
  out.reserve(2 * name.size() + value.size() + 5);
  AppendElement(out, name, value);
  return out;
}

std::string XmlStringElement(std::string_view name, std::string_view text) {
  return XmlElement(name, XmlEscape(text));
}

std::string XmlIntegerElement(std::string_view name, long long value) {
  return XmlElement(name, std::to_string(value));
}

std::string XmlBooleanElement(std::string_view name, bool value) {
  return XmlElement(name, value ? "1" : "0");
}

std::string XmlCData(std::string_view text) {
  static constexpr std::string_view kEnd = "]]>";
  std::string out;
  out.reserve(text.size() + 12);
  out += "<![CDATA[";
  std::size_t pos = 0;
  for (std::size_t at = text.find(kEnd); at != std::string_view::npos; at = text.find(kEnd, pos)) {
    out.append(text.substr(pos, at + 2 - pos));  // up to and with "]]"
    out += "]]><![CDATA[";
    pos = at + 2;  // the ">" opens the next section
  }
  out.append(text.substr(pos));
  out += "]]>";
  return out;
}

std::string XmlFontElement(const TFont& font) {
  std::string out = "<FONT>";
  // The face name is escaped: a name with "&" or "<" would otherwise break the file.
  AppendElement(out, "NAME", XmlEscape(font.Name));
  AppendElement(out, "SIZE", std::to_string(font.Size));
  AppendElement(out, "CHARSET", std::to_string(font.Charset));
  AppendElement(out, "BOLD", font.Has(fsBold) ? "1" : "0");
  AppendElement(out, "ITALIC", font.Has(fsItalic) ? "1" : "0");
  AppendElement(out, "UNDERLINE", font.Has(fsUnderline) ? "1" : "0");
  AppendElement(out, "STRIKEOUT", font.Has(fsStrikeOut) ? "1" : "0");
  out += "</FONT>";
  return out;
}

std::string XmlPointElement(std::string_view name, const TPoint& point) {
  std::string inner;
  AppendElement(inner, "X", std::to_string(point.X));
  AppendElement(inner, "Y", std::to_string(point.Y));
  return XmlElement(name, inner);
}

std::string XmlDateTimeElement(std::string_view name, double dateTime) {
  // The day is the whole part (toward zero), the time of day the fraction's absolute
  // value, so a day before 30 December 1899 keeps its time as well.
  long long day = 0;
  long long ms = 0;
  if (std::isfinite(dateTime)) {
    double whole = std::trunc(dateTime);
    ms = std::llround(std::fabs(dateTime - whole) * kMsPerDay);
    day = static_cast<long long>(std::clamp(whole, -1e9, 1e9));
    if (ms >= kMsPerDay) {
      ms -= kMsPerDay;
      ++day;
    }
  }
  if (day < kFirstDay || day > kLastDay) {
    day = 0;
    ms = 0;
  }
  const std::chrono::year_month_day date{kDayZero + std::chrono::days{day}};
  const long long seconds = ms / 1000;

  std::string dateText;
  dateText += std::to_string(static_cast<unsigned>(date.month()));
  dateText += '/';
  dateText += std::to_string(static_cast<unsigned>(date.day()));
  dateText += '/';
  AppendPadded(dateText, static_cast<unsigned>(static_cast<int>(date.year())), 4);

  std::string timeText = std::to_string(seconds / 3600);
  timeText += ':';
  AppendPadded(timeText, static_cast<unsigned>(seconds / 60 % 60), 2);
  timeText += ':';
  AppendPadded(timeText, static_cast<unsigned>(seconds % 60), 2);

  std::string inner;
  AppendElement(inner, "DATE", dateText);
  AppendElement(inner, "TIME", timeText);
  return XmlElement(name, inner);
}

std::string XmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string XmlStringsElement(std::string_view name, const std::vector<std::string>& lines) {
  std::string text;
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size() + 2;
  text.reserve(size);
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return XmlElement(name, XmlCData(text));
}

void ReadXmlFont(const TXmlElement& element, TFont& font) {
  font.Style = 0;
  for (const TXmlElement& child : element.Children()) {
    if (child.Kind() != TXmlKind::Element) continue;
    if (child.Name() == "NAME")
      font.Name = child.AsString();
    else if (child.Name() == "SIZE")
      font.Size = child.AsInteger();
    else if (child.Name() == "CHARSET")
      font.Charset = child.AsInteger();
    else if (child.Name() == "BOLD")
      font.Set(fsBold, font.Has(fsBold) || child.AsBoolean());
    else if (child.Name() == "ITALIC")
      font.Set(fsItalic, font.Has(fsItalic) || child.AsBoolean());
    else if (child.Name() == "UNDERLINE")
      font.Set(fsUnderline, font.Has(fsUnderline) || child.AsBoolean());
    else if (child.Name() == "STRIKEOUT")
      font.Set(fsStrikeOut, font.Has(fsStrikeOut) || child.AsBoolean());
  }
}

void ReadXmlPoint(const TXmlElement& element, TPoint& point) {
  if (const TXmlElement* x = element.FindChild("X")) point.X = x->AsInteger();
  if (const TXmlElement* y = element.FindChild("Y")) point.Y = y->AsInteger();
}

double ReadXmlDateTime(const TXmlElement& element) {
  const TXmlElement* dateNode = element.FindChild("DATE");
  const TXmlElement* timeNode = element.FindChild("TIME");
  if (dateNode == nullptr || timeNode == nullptr) return 0;
  std::optional<long long> day = ParseDate(dateNode->AsString());
  std::optional<double> time = ParseTime(timeNode->AsString());
  if (!day || !time) return 0;
  double date = static_cast<double>(*day);
  return date < 0 ? date - *time : date + *time;
}

std::vector<std::string> ReadXmlStrings(const TXmlElement& element) {
  const std::string text = element.AsString();
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(text, start, i - start);
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) lines.emplace_back(text, start, text.size() - start);
  return lines;
}
