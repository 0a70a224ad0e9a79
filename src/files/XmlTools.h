#pragma once
// Writers that each return the text of one XML element, and readers of the few encoded
// values (fonts, points, date-times, multi-line texts) the system's files hold.
//
//   lines.push_back(XmlStringElement("NAME", entity.Name));   // <NAME>A &amp; B</NAME>
//   lines.push_back(XmlFontElement(font));                    // <FONT><NAME>...</FONT>

#include <string>
#include <string_view>
#include <vector>

#include "core/Font.h"
#include "core/Point.h"
#include "files/XmlParser.h"

// "<name>value</name>", the value as it is (numbers, values already wrapped in CDATA).
std::string XmlElement(std::string_view name, std::string_view value);
// "<name>text</name>" with the text encoded by XmlEscape.
std::string XmlStringElement(std::string_view name, std::string_view text);
std::string XmlIntegerElement(std::string_view name, long long value);
// "1" for true, "0" for false.
std::string XmlBooleanElement(std::string_view name, bool value);
// "<![CDATA[text]]>". A "]]>" inside the text is split across two sections
// ("]]" + "]]><![CDATA[" + ">") so that the text reads back unchanged through AsString.
std::string XmlCData(std::string_view text);
// <FONT> with NAME, SIZE, CHARSET, BOLD, ITALIC, UNDERLINE, STRIKEOUT, on one line.
std::string XmlFontElement(const TFont& font);
// <name><X>x</X><Y>y</Y></name>
std::string XmlPointElement(std::string_view name, const TPoint& point);
// <name><DATE>M/d/yyyy</DATE><TIME>h:nn:ss</TIME></name> whatever the process locale.
// `dateTime` counts days since 30 December 1899 (local time), the time of day as the fraction;
// the time is rounded to the millisecond and written to the second.
std::string XmlDateTimeElement(std::string_view name, double dateTime);
// Replaces "&", "<" and ">" by "&amp;", "&lt;" and "&gt;"; quotes stay as they are.
std::string XmlEscape(std::string_view text);
// A multi-line text: XmlElement of the name and XmlCData of the lines, each ended by CR LF.
std::string XmlStringsElement(std::string_view name, const std::vector<std::string>& lines);

// Sets the font's style to none, then takes NAME, SIZE, CHARSET and the styles whose
// boolean child is true. Other fields and missing children are left as they are.
void ReadXmlFont(const TXmlElement& element, TFont& font);
// Takes X and Y from the children present; a missing one leaves that coordinate unchanged.
void ReadXmlPoint(const TXmlElement& element, TPoint& point);
// DATE and TIME as written by XmlDateTimeElement; 0 when either does not convert.
double ReadXmlDateTime(const TXmlElement& element);
// The lines of a multi-line text: split at CR LF, CR or LF; a final line break ends the
// last line and adds no empty one.
std::vector<std::string> ReadXmlStrings(const TXmlElement& element);
