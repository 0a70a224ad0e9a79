#pragma once
// Globally unique identifiers: random version-4 GUIDs in the registry text form.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct TGuid {
  std::array<std::uint8_t, 16> Bytes{};  // Data1..Data3 little-endian, Data4 as is

  bool operator==(const TGuid&) const = default;
  bool IsNull() const;
};

// A new random (version 4) GUID from a per-thread generator seeded once from the operating
// system's random source.
TGuid NewGuid();
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hexadecimal, 38 characters.
std::string GuidToString(const TGuid& guid);
// Parses the registry text form (braces optional, any letter case); nullopt when malformed.
std::optional<TGuid> StringToGuid(std::string_view text);
// Compares two GUIDs by their text form.
bool SameGuid(const TGuid& a, const TGuid& b);
