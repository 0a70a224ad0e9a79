#pragma once
// The forms a described field takes in each format: how the XML file writes it, how the
// binary file encodes it, what value its script member gives; and the form each value type
// takes unless its description says otherwise.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Dates.h"
#include "core/Font.h"
#include "core/Point.h"
#include "core/Variables.h"
#include "core/tools.h"

// How the XML file writes a field; reading follows the member's type.
enum class TXmlAs : std::uint8_t {
  None,         // no XML form
  Int,          // a decimal integer
  Bool,         // 1 or 0
  Colour,       // a 32-bit colour written as a signed integer
  Text,         // escaped text; CDATA when it starts with a blank
  CData,        // CDATA
  Lines,        // the lines, each ended by CR LF, as CDATA
  Point,        // X and Y elements
  Points,       // a POINT element per point
  PointsIfAny,  // as Points, but no element at all without points
  Ids,          // an element per identifier, named XmlItemTag
  Font,         // the font element (always FONT)
  DateTime,
  Variables,  // the stored lines of user variables, as CDATA
};

// How the binary file encodes a field.
enum class TBinaryAs : std::uint8_t {
  None,
  Int32,
  Int16,
  Byte,  // booleans as 0 or 1
  Color,
  String,
  Strings,
  Point,
  Points,
  Font,
  DateTime,
  Variables,  // the stored lines of user variables
};

// The value a script member gives and takes.
enum class TScriptAs : std::uint8_t {
  None,
  Int,     // KVST_INT
  Byte,    // KVST_INT, given as an unsigned 8-bit value
  Short,   // KVST_INT, given as a signed 8-bit value
  Bool,    // KVST_BOOL
  String,  // KVST_STRING
  Lines,   // KVST_STRING: the lines joined, each ended by CR LF; set split at line ends
  Date,    // KVST_DATE
};

// The formats of a field, for naming those that keep its value inverted.
enum TFieldFormat : std::uint8_t { ffXml = 1, ffBinary = 2, ffScript = 4 };

// Where a value type has a form of its own in each format, and which.
template <class V>
constexpr TXmlAs DefaultXmlAs() {
  if constexpr (std::is_same_v<V, bool>)
    return TXmlAs::Bool;
  else if constexpr (std::is_same_v<V, std::uint32_t>)
    return TXmlAs::Colour;
  else if constexpr (std::is_integral_v<V>)
    return TXmlAs::Int;
  else if constexpr (std::is_same_v<V, TDateTime>)
    return TXmlAs::DateTime;
  else if constexpr (std::is_same_v<V, std::string>)
    return TXmlAs::Text;
  else if constexpr (std::is_same_v<V, TStrings>)
    return TXmlAs::Lines;
  else if constexpr (std::is_same_v<V, TPoint>)
    return TXmlAs::Point;
  else if constexpr (std::is_same_v<V, std::vector<TPoint>>)
    return TXmlAs::Points;
  else if constexpr (std::is_same_v<V, std::vector<std::int32_t>>)
    return TXmlAs::Ids;
  else if constexpr (std::is_same_v<V, TFont>)
    return TXmlAs::Font;
  else if constexpr (std::is_same_v<V, TListVars>)
    return TXmlAs::Variables;
  else
    return TXmlAs::None;
}
template <class V>
constexpr TBinaryAs DefaultBinaryAs() {
  if constexpr (std::is_same_v<V, std::uint32_t>)
    return TBinaryAs::Color;
  else if constexpr (std::is_same_v<V, std::int32_t>)
    return TBinaryAs::Int32;
  else if constexpr (std::is_integral_v<V>)
    return TBinaryAs::Byte;
  else if constexpr (std::is_same_v<V, TDateTime>)
    return TBinaryAs::DateTime;
  else if constexpr (std::is_same_v<V, std::string>)
    return TBinaryAs::String;
  else if constexpr (std::is_same_v<V, TStrings>)
    return TBinaryAs::Strings;
  else if constexpr (std::is_same_v<V, TPoint>)
    return TBinaryAs::Point;
  else if constexpr (std::is_same_v<V, std::vector<TPoint>>)
    return TBinaryAs::Points;
  else if constexpr (std::is_same_v<V, TFont>)
    return TBinaryAs::Font;
  else if constexpr (std::is_same_v<V, TListVars>)
    return TBinaryAs::Variables;
  else
    return TBinaryAs::None;
}
template <class V>
constexpr TScriptAs DefaultScriptAs() {
  if constexpr (std::is_same_v<V, bool>)
    return TScriptAs::Bool;
  else if constexpr (std::is_same_v<V, std::int32_t> || std::is_same_v<V, std::uint32_t>)
    return TScriptAs::Int;
  else if constexpr (std::is_same_v<V, std::uint8_t>)
    return TScriptAs::Byte;
  else if constexpr (std::is_same_v<V, TDateTime>)
    return TScriptAs::Date;
  else if constexpr (std::is_same_v<V, std::string>)
    return TScriptAs::String;
  else if constexpr (std::is_same_v<V, TStrings>)
    return TScriptAs::Lines;
  else
    return TScriptAs::None;
}
