/*
 * Encodes and decodes TStreamy's little-endian layout. Writers append fixed-width integers,
 * length-prefixed zero-terminated strings and counted lists to m_Data; readers take the same
 * layouts starting at m_Pos. Every reader checks against Remaining() before touching bytes: Need
 * for fixed sizes, ReadCount for list lengths and ReadString for text lengths. A short or damaged
 * buffer therefore raises EStreamError naming the byte position instead of reading past the end.
 * Composite values (fonts, points, date-times) are built from the primitive calls and must be read
 * back in the order they were written.
 */
#include "files/streamy.h"

#include <bit>
#include <cstring>

#include "platform/Format.h"

void TStreamy::WriteU16(std::uint16_t value) {
  // Low byte first, as every multi-byte value here.
  char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
  m_Data.append(bytes, 2);
}

void TStreamy::WriteU32(std::uint32_t value) {
  char bytes[4];
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  m_Data.append(bytes, 4);
}

void TStreamy::WriteString(std::string_view text) {
  std::string_view kept = Utf8Prefix(text, kMaxStringBytes);
  // The length counts the zero byte: "Customer" is written as 9, then its 8 bytes, then a zero.
  WriteU32(static_cast<std::uint32_t>(kept.size() + 1));
  m_Data.append(kept);
  m_Data.push_back('\0');
}

void TStreamy::WriteStrings(const TStrings& lines) {
  WriteU32(static_cast<std::uint32_t>(lines.size()));
  for (const std::string& line : lines) WriteString(line);
}

void TStreamy::WriteFont(const TFont& font) {
  WriteString(font.Name);
  WriteI32(font.Size);
  // Only the low 8 bits of Style and Charset are kept in the stream.
  WriteByte(static_cast<std::uint8_t>(font.Style));
  WriteByte(static_cast<std::uint8_t>(font.Charset));
}

void TStreamy::WritePoint(const TPoint& point) {
  WriteI32(point.X);
  WriteI32(point.Y);
}

void TStreamy::WritePoints(const std::vector<TPoint>& points) {
  WriteU32(static_cast<std::uint32_t>(points.size()));
  for (const TPoint& p : points) WritePoint(p);
}

void TStreamy::WriteGuid(const TGuid& guid) {
  m_Data.append(reinterpret_cast<const char*>(guid.Bytes.data()), guid.Bytes.size());
}

void TStreamy::WriteDateTime(TDateTime value) {
  // The double's bits are written unchanged, low 32 bits first.
  std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  WriteU32(static_cast<std::uint32_t>(bits & 0xFFFFFFFFu));
  WriteU32(static_cast<std::uint32_t>(bits >> 32));
}

void TStreamy::Need(std::size_t n, const char* what) const {
  if (n > Remaining())
    throw EStreamError(
        Format("The model file is damaged or incomplete: %s at byte %d needs %d bytes, but only %d "
               "remain.",
               what, static_cast<long long>(m_Pos), static_cast<long long>(n),
               static_cast<long long>(Remaining())));
}

std::uint8_t TStreamy::ReadByte() {
  Need(1, "a byte");
  return static_cast<std::uint8_t>(m_Data[m_Pos++]);
}

std::uint16_t TStreamy::ReadU16() {
  Need(2, "a 16-bit value");
  auto b = reinterpret_cast<const unsigned char*>(m_Data.data() + m_Pos);
  m_Pos += 2;
  return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t TStreamy::ReadU32() {
  Need(4, "a 32-bit value");
  auto b = reinterpret_cast<const unsigned char*>(m_Data.data() + m_Pos);
  m_Pos += 4;
  return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
         (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

std::size_t TStreamy::ReadCount(std::size_t itemBytes, const char* what) {
  std::size_t at = m_Pos;
  std::int32_t count = ReadI32();
  // Comparing against Remaining() / itemBytes avoids multiplying count by the item size. With 20
  // bytes left and 8-byte points, at most 2 points pass. Remaining is measured after the count
  // itself has been read.
  if (count < 0 || static_cast<std::size_t>(count) > Remaining() / itemBytes)
    throw EStreamError(Format(
        "The model file is damaged: %s at byte %d claims %d items, more than the rest of the "
        "file can hold.",
        what, static_cast<long long>(at), count));
  return static_cast<std::size_t>(count);
}

std::string TStreamy::ReadString() {
  std::size_t at = m_Pos;
  std::int32_t length = ReadI32();
  // The length is checked before any copy, so a negative or oversized length fails before anything
  // is allocated.
  if (length < 0 || static_cast<std::size_t>(length) > Remaining())
    throw EStreamError(Format(
        "The model file is damaged or incomplete: a text at byte %d claims %d bytes, but only "
        "%d remain.",
        static_cast<long long>(at), length, static_cast<long long>(Remaining())));
  std::string_view raw(m_Data.data() + m_Pos, static_cast<std::size_t>(length));
  m_Pos += static_cast<std::size_t>(length);
  // The text ends at its zero byte (the last one of a well-formed value).
  std::size_t zero = raw.find('\0');
  // Cuts at the first zero. Bytes after an early zero are dropped but still consumed, so the next
  // read starts after the whole value. A length of 0 gives an empty text.
  if (zero != std::string_view::npos) raw = raw.substr(0, zero);
  return EnsureUtf8(raw);
}

TStrings TStreamy::ReadStrings() {
  // Every string takes at least its 4-byte length.
  std::size_t count = ReadCount(4, "a list of texts");
  TStrings lines;
  lines.reserve(count);
  for (std::size_t i = 0; i < count; ++i) lines.push_back(ReadString());
  return lines;
}

TFont TStreamy::ReadFont() {
  // Same order as WriteFont: the older layout first, then the character-set byte.
  TFont font = ReadOldFont();
  font.Charset = ReadByte();
  return font;
}

TFont TStreamy::ReadOldFont() {
  TFont font;
  font.Name = ReadString();
  font.Size = ReadI32();
  font.Style = ReadByte();
  return font;
}

TPoint TStreamy::ReadPoint() {
  TPoint p;
  p.X = ReadI32();
  p.Y = ReadI32();
  return p;
}

std::vector<TPoint> TStreamy::ReadPoints() {
  std::size_t count = ReadCount(8, "a list of points");
  std::vector<TPoint> points;
  points.reserve(count);
  for (std::size_t i = 0; i < count; ++i) points.push_back(ReadPoint());
  return points;
}

TGuid TStreamy::ReadGuid() {
  Need(16, "a GUID");
  TGuid guid;
  std::memcpy(guid.Bytes.data(), m_Data.data() + m_Pos, 16);
  m_Pos += 16;
  return guid;
}

TDateTime TStreamy::ReadDateTime() {
  // Reassembled in WriteDateTime's order, low word first.
  std::uint64_t low = ReadU32();
  std::uint64_t high = ReadU32();
  return std::bit_cast<TDateTime>(low | (high << 32));
}

void TStreamy::Skip(std::size_t bytes) {
  Need(bytes, "a skipped value");
  m_Pos += bytes;
}
