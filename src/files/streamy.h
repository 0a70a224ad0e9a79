#pragma once
// TStreamy: the byte stream of the binary model file. Writing appends little-endian values
// to a growing buffer; reading takes them from a buffer in one pass and refuses any value,
// count or length that would run past the end of the data, before allocating for it.
//
//   TStreamy out;
//   out.WriteTag(601);
//   out.WriteString("Customer");
//   TStreamy in(out.TakeBytes());
//   std::uint16_t tag = in.ReadTag();       // 601
//   std::string name = in.ReadString();     // "Customer"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Dates.h"
#include "core/Font.h"
#include "core/Point.h"
#include "core/tools.h"
#include "platform/Guid.h"
#include "platform/VeltrandError.h"

// A damaged or incomplete stream: the message says what was wrong and where.
class EStreamError : public EVeltrandError {
 public:
  using EVeltrandError::EVeltrandError;
};

class TStreamy {
 public:
  // The longest text a string value carries, in bytes; longer texts are cut when written,
  // never inside a UTF-8 sequence.
  static constexpr std::size_t kMaxStringBytes = 9999;

  // An empty stream for writing.
  TStreamy() = default;
  // A stream over the given bytes for reading, positioned at the start.
  explicit TStreamy(std::string bytes) : m_Data(std::move(bytes)) {}

  const std::string& Bytes() const { return m_Data; }
  std::string TakeBytes() { return std::move(m_Data); }
  void Reserve(std::size_t bytes) { m_Data.reserve(bytes); }
  std::size_t Size() const { return m_Data.size(); }

  // Writing: appends at the end.
  void WriteTag(std::uint16_t tag) { WriteU16(tag); }
  void WriteI16(std::int16_t value) { WriteU16(static_cast<std::uint16_t>(value)); }
  void WriteI32(std::int32_t value) { WriteU32(static_cast<std::uint32_t>(value)); }
  void WriteByte(std::uint8_t value) { m_Data.push_back(static_cast<char>(value)); }
  void WriteBool(bool value) { WriteByte(value ? 1 : 0); }
  void WriteColor(std::uint32_t value) { WriteU32(value); }
  // Length (text bytes + 1, at most 10000), the text, a zero byte.
  void WriteString(std::string_view text);
  void WriteStrings(const TStrings& lines);
  // Face name, size in points, style bits, character set.
  void WriteFont(const TFont& font);
  void WritePoint(const TPoint& point);
  void WritePoints(const std::vector<TPoint>& points);
  void WriteGuid(const TGuid& guid);
  // An IEEE double: days since 30 December 1899.
  void WriteDateTime(TDateTime value);
  void WriteBytes(std::string_view bytes) { m_Data.append(bytes); }

  // Reading: from the current position; EStreamError when the data ends too early or a
  // length or count cannot be right.
  std::size_t Position() const { return m_Pos; }
  std::size_t Remaining() const { return m_Data.size() - m_Pos; }
  bool AtEnd() const { return m_Pos >= m_Data.size(); }

  std::uint16_t ReadTag() { return ReadU16(); }
  std::int16_t ReadI16() { return static_cast<std::int16_t>(ReadU16()); }
  std::int32_t ReadI32() { return static_cast<std::int32_t>(ReadU32()); }
  std::uint8_t ReadByte();
  // Any non-zero byte reads as true.
  bool ReadBool() { return ReadByte() != 0; }
  std::uint32_t ReadColor() { return ReadU32(); }
  // The text up to its zero byte; a text that is not valid UTF-8 is read as Windows-1252.
  std::string ReadString();
  TStrings ReadStrings();
  TFont ReadFont();
  // The font of older files, without the character-set byte.
  TFont ReadOldFont();
  TPoint ReadPoint();
  std::vector<TPoint> ReadPoints();
  TGuid ReadGuid();
  TDateTime ReadDateTime();
  void Skip(std::size_t bytes);

 private:
  void WriteU16(std::uint16_t value);
  void WriteU32(std::uint32_t value);
  std::uint16_t ReadU16();
  std::uint32_t ReadU32();
  // Refuses a read of n bytes that would pass the end; what names the value in the message.
  void Need(std::size_t n, const char* what) const;
  // Reads a 32-bit count of items of at least itemBytes bytes each and refuses a negative
  // count or one that the rest of the data cannot hold.
  std::size_t ReadCount(std::size_t itemBytes, const char* what);

  std::string m_Data;
  std::size_t m_Pos = 0;
};
