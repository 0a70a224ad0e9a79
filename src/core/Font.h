#pragma once
// A font description as the model, the configuration and the files store it.

#include <cstdint>
#include <string>

// Font styles; combine with |.
enum TFontStyle : unsigned {
  fsBold = 1u << 0,
  fsItalic = 1u << 1,
  fsUnderline = 1u << 2,
  fsStrikeOut = 1u << 3,
};

struct TFont {
  std::string Name = "Arial";  // face name
  int Size = 8;                // points
  int Charset = 1;             // character-set number (1: default)
  std::uint32_t Color = 0;     // colour, red in the low byte
  unsigned Style = 0;          // TFontStyle bits

  bool Has(TFontStyle s) const { return (Style & s) != 0; }
  void Set(TFontStyle s, bool on) {
    Style = on ? (Style | s) : (Style & ~static_cast<unsigned>(s));
  }
  bool operator==(const TFont&) const = default;
};
