/*
 * Builds element texts for writing the system's XML files, and reads fonts, points, date-times and
 * line lists back from parsed TXmlElement trees. Every writer ends in AppendElement, which puts a
 * name and an already prepared value between tags. Only XmlStringElement, the font name and
 * XmlStringsElement (through CDATA) prepare their text; numbers and booleans go in as they are.
 * The readers mirror the writers: ReadXmlFont reads XmlFontElement, ReadXmlPoint reads
 * XmlPointElement, ReadXmlDateTime reads XmlDateTimeElement and ReadXmlStrings reads
 * XmlStringsElement.
 */
#include "files/XmlTools.h"

#include "core/Dates.h"

namespace {

// Neither the name nor the value is escaped here, so callers pass text that is already safe
// between tags.
void AppendElement(std::string& out, std::string_view name, std::string_view value) {
  out += '<';
  out += name;
  out += '>';
  out += value;
  out += "</";
  out += name;
  out += '>';
}

}  // namespace

std::string XmlElement(std::string_view name, std::string_view value) {
  std::string out;
  // The 5 covers "<", ">", "</" and ">"; the name appears twice.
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
  // Trace for "a]]>b": at is 1, so "a]]" is appended, then "]]><![CDATA[", and pos moves to 3. The
  // rest, ">b", follows. The result is "<![CDATA[a]]]]><![CDATA[>b]]>".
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
  // The size and character set are written as decimal text and the styles as "1" or "0", which
  // AsInteger and AsBoolean read back.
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
  const TStoredDateTime text = StoredDateTimeText(dateTime);
  std::string inner;
  AppendElement(inner, "DATE", text.Date);
  AppendElement(inner, "TIME", text.Time);
  return XmlElement(name, inner);
}

std::string XmlEscape(std::string_view text) {
  std::string out;
  // Allows about one extra byte in eight for entities; the string still grows if more are needed.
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
  // Adds 2 bytes per line for the CR LF written after each one.
  for (const std::string& line : lines) size += line.size() + 2;
  text.reserve(size);
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return XmlElement(name, XmlCData(text));
}

void ReadXmlFont(const TXmlElement& element, TFont& font) {
  // Style is cleared first and each flag is ORed with its current value. A repeated child such as
  // two BOLD elements therefore stays true if either one says so.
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
  // Both children must be present. An empty result from ParseStoredDateTime also gives 0.
  if (dateNode == nullptr || timeNode == nullptr) return 0;
  return ParseStoredDateTime(dateNode->AsString(), timeNode->AsString()).value_or(0);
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
      // CR LF counts as one break. "a\r\nb\n" gives "a" and "b"; "a\n\nb" gives "a", "" and "b".
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  // Text after the last break becomes the last line. An empty text gives no lines.
  if (start < text.size()) lines.emplace_back(text, start, text.size() - start);
  return lines;
}
