#include "platform/Guid.h"

#include <cstdio>
#include <random>

bool TGuid::IsNull() const {
  for (auto b : Bytes)
    if (b != 0) return false;
  return true;
}

// The kernel's random source costs a system call or a trapped instruction per value, which
// made creating tens of thousands of objects take seconds. Each thread draws from its own
// 64-bit generator instead, seeded once with 256 bits from that source.
TGuid NewGuid() {
  thread_local std::mt19937_64 engine = [] {
    std::random_device source;
    std::seed_seq seed{source(), source(), source(), source(),
                       source(), source(), source(), source()};
    return std::mt19937_64(seed);
  }();
  TGuid g;
  for (std::size_t i = 0; i < g.Bytes.size(); i += 8) {
    const std::uint64_t r = engine();
    for (std::size_t k = 0; k < 8; ++k) g.Bytes[i + k] = static_cast<std::uint8_t>(r >> (8 * k));
  }
  // Data3 is stored little-endian: its high nibble carries the version.
  g.Bytes[7] = static_cast<std::uint8_t>((g.Bytes[7] & 0x0F) | 0x40);
  g.Bytes[8] = static_cast<std::uint8_t>((g.Bytes[8] & 0x3F) | 0x80);
  return g;
}

std::string GuidToString(const TGuid& g) {
  const auto& b = g.Bytes;
  char text[39];
  std::snprintf(text, sizeof text,
                "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", b[3],
                b[2], b[1], b[0], b[5], b[4], b[7], b[6], b[8], b[9], b[10], b[11], b[12], b[13],
                b[14], b[15]);
  return text;
}

namespace {

// The value of a hexadecimal digit, or -1.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<TGuid> StringToGuid(std::string_view text) {
  if (text.size() >= 2 && text.front() == '{' && text.back() == '}')
    text = text.substr(1, text.size() - 2);
  if (text.size() != 36) return std::nullopt;
  // The 32 digits in text order, each pair one byte of the text form.
  std::array<std::uint8_t, 16> inOrder{};
  std::size_t digits = 0;
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (pos == 8 || pos == 13 || pos == 18 || pos == 23) {
      if (c != '-') return std::nullopt;
      continue;
    }
    const int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    inOrder[digits / 2] = static_cast<std::uint8_t>((inOrder[digits / 2] << 4) | d);
    ++digits;
  }
  TGuid g;
  static constexpr int kOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
  for (std::size_t k = 0; k < 16; ++k) g.Bytes[static_cast<std::size_t>(kOrder[k])] = inOrder[k];
  return g;
}

bool SameGuid(const TGuid& a, const TGuid& b) {
  return GuidToString(a) == GuidToString(b);
}
