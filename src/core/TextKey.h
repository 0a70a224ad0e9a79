#pragma once
// The key of a name for hashed look-ups that match names as SameText does.

#include <string>
#include <string_view>

#include "core/tools.h"

// Trimmed and upper-cased: two texts have equal keys exactly when SameText holds.
inline std::string TextKey(std::string_view s) {
  return UpperCase(Trim(s));
}
