#pragma once
// Format: printf-style formatting with the conversions the system's messages use
// (%s and %S for texts, %d %u %x %X for integers, %f %g %e for reals, %% for a percent
// sign, with flags, width and precision). Arguments are taken by type, so a std::string
// may stand for %s; a missing argument or one of the wrong kind raises EFormatError.
//
//   Format("Id %d out of range.", 7)  ->  "Id 7 out of range."

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/VeltrandError.h"

class EFormatError : public EVeltrandError {
 public:
  using EVeltrandError::EVeltrandError;
};

using TFormatArg = std::variant<long long, double, std::string>;

std::string FormatArgs(std::string_view format, const std::vector<TFormatArg>& args);

namespace format_detail {
template <class T>
TFormatArg ToArg(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return static_cast<long long>(value);
  } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
    return static_cast<long long>(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    return static_cast<double>(value);
  } else {
    return std::string(value);
  }
}
}  // namespace format_detail

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
  return FormatArgs(format, std::vector<TFormatArg>{format_detail::ToArg(args)...});
}
