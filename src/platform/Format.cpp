/*
 * FormatArgs scans the format left to right, copying plain text and %% through and taking the next
 * argument for each conversion. A spec runs from % through flags, digits and dots to the
 * conversion letter. %s and %S go to PadText, which pads and cuts strings itself; the rest go to
 * Printf, which checks the argument's type and rewrites the spec for snprintf. An unknown
 * conversion, a missing argument or one of the wrong kind throws EFormatError.
 */
#include "platform/Format.h"

#include <cstdio>

namespace {

std::string Printf(const std::string& spec, const TFormatArg& arg, char conv) {
  // Output longer than 511 characters is cut to what fits.
  char buffer[512];
  int n = 0;
  switch (conv) {
    case 'd':
    case 'u':
    case 'x':
    case 'X': {
      long long v;
      // Integer conversions take only a long long; a double for %d throws.
      if (auto p = std::get_if<long long>(&arg)) {
        v = *p;
      } else {
        throw EFormatError("Format '" + spec + "' invalid or incompatible with argument");
      }
      // The conversion letter becomes ll plus that letter, so "%5d" turns into "%5lld" to match
      // the long long passed.
      std::string s = spec.substr(0, spec.size() - 1) + "ll" + conv;
      if (conv == 'd') {
        n = std::snprintf(buffer, sizeof buffer, s.c_str(), v);
      } else {
        // Hexadecimal and unsigned forms show the 32-bit pattern of negative numbers.
        unsigned long long u = v < 0
                                   ? static_cast<unsigned long long>(static_cast<std::uint32_t>(v))
                                   : static_cast<unsigned long long>(v);
        // For v = -1, %x prints ffffffff rather than sixteen f's.
        n = std::snprintf(buffer, sizeof buffer, s.c_str(), u);
      }
      break;
    }
    case 'f':
    case 'g':
    case 'e':
    case 'E':
    case 'G': {
      double v;
      if (auto p = std::get_if<double>(&arg)) {
        v = *p;
      } else if (auto q = std::get_if<long long>(&arg)) {
        v = static_cast<double>(*q);
      } else {
        throw EFormatError("Format '" + spec + "' invalid or incompatible with argument");
      }
      n = std::snprintf(buffer, sizeof buffer, spec.c_str(), v);
      break;
    }
    default:
      throw EFormatError("Format '" + spec + "' invalid or incompatible with argument");
  }
  if (n < 0) throw EFormatError("Format '" + spec + "' invalid or incompatible with argument");
  // snprintf returns the length it would have written, which can exceed the buffer; the min keeps
  // the copy within it.
  return std::string(buffer, static_cast<std::size_t>(std::min<int>(n, sizeof buffer - 1)));
}

std::string PadText(const std::string& spec, const std::string& text) {
  // spec is "%[-][width][.prec]s"
  bool left = false;
  // Index 0 is the %; of the flags only '-' has an effect here.
  std::size_t i = 1;
  while (i < spec.size() &&
         (spec[i] == '-' || spec[i] == '0' || spec[i] == ' ' || spec[i] == '+' || spec[i] == '#')) {
    left = left || spec[i] == '-';
    ++i;
  }
  std::size_t width = 0;
  while (i < spec.size() && spec[i] >= '0' && spec[i] <= '9')
    width = width * 10 + static_cast<std::size_t>(spec[i++] - '0');
  std::string value = text;
  if (i < spec.size() && spec[i] == '.') {
    ++i;
    std::size_t prec = 0;
    while (i < spec.size() && spec[i] >= '0' && spec[i] <= '9')
      prec = prec * 10 + static_cast<std::size_t>(spec[i++] - '0');
    // Precision is the most characters kept: "%.3s" of "abcdef" gives "abc".
    if (value.size() > prec) value.resize(prec);
  }
  if (value.size() < width) {
    std::string pad(width - value.size(), ' ');
    // Padding is always spaces: "%-5s" of "ab" gives "ab   ", "%5s" gives "   ab".
    value = left ? value + pad : pad + value;
  }
  return value;
}

}  // namespace

std::string FormatArgs(std::string_view format, const std::vector<TFormatArg>& args) {
  std::string out;
  out.reserve(format.size() + 16 * args.size());
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c != '%') {
      out += c;
      continue;
    }
    // A doubled % prints one % and consumes no argument.
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    std::size_t start = i++;
    while (i < format.size() &&
           std::string_view("-+ #0123456789.").find(format[i]) != std::string_view::npos)
      ++i;
    // A spec running to the end of the format, like a trailing "%5", has no conversion letter.
    if (i >= format.size()) throw EFormatError("Format '" + std::string(format) + "' invalid");
    char conv = format[i];
    // spec includes the letter: in "Id %-4d." it is "%-4d".
    std::string spec(format.substr(start, i - start + 1));
    if (next >= args.size())
      throw EFormatError("Format '" + std::string(format) +
                         "' invalid or incompatible with argument");
    // Arguments are consumed in order, one per conversion; leftover arguments are never checked.
    const TFormatArg& arg = args[next++];
    if (conv == 's' || conv == 'S') {
      std::string text;
      if (auto s = std::get_if<std::string>(&arg)) {
        text = *s;
      } else {
        throw EFormatError("Format '" + std::string(format) +
                           "' invalid or incompatible with argument");
      }
      out += PadText(spec, text);
    } else {
      out += Printf(spec, arg, conv);
    }
  }
  return out;
}
