#pragma once
// Shared text and small value helpers used throughout the model. Case rules follow
// Unicode case mapping of UTF-8 text (the C.UTF-8 locale), whatever the process locale.
// Dates live in core/Dates.h, file backups in core/FileTools.h.

#include <string>
#include <string_view>
#include <vector>

#include "core/Point.h"

using TStrings = std::vector<std::string>;

// Removes spaces and control characters (code points up to U+0020) at both ends.
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
// Upper case of ASCII letters only (template-language names are ASCII).
std::string UpperAscii(std::string_view s);

// True when a and b are equal after trimming and ignoring letter case.
bool SameText(std::string_view a, std::string_view b);
// Case-insensitive comparison of untrimmed texts (<0, 0, >0).
int CompareText(std::string_view a, std::string_view b);
// True when both lists have the same count and equal lines in order (case-sensitive).
bool SameLines(const TStrings& a, const TStrings& b);
// Splits at ";" into trimmed, upper-cased, non-empty items.
TStrings SplitList(std::string_view text);
// Replaces every occurrence of what (matched without regard to letter case) by by.
std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view by);
// Case-insensitive search; npos when absent.
std::size_t FindText(std::string_view text, std::string_view what, std::size_t from = 0);

// Lines of a text, split at CR LF, LF or CR; a final line break adds no empty line.
TStrings SplitLines(std::string_view text);
// The lines joined, each ended by CR LF.
std::string JoinLines(const TStrings& lines);

// UTF-8 checks and the Windows-1252 fallback of texts written by older versions.
bool IsValidUtf8(std::string_view s);
std::string Cp1252ToUtf8(std::string_view s);
// The text itself when it is valid UTF-8, else its Windows-1252 reading.
std::string EnsureUtf8(std::string_view s);
// The longest prefix of at most maxBytes bytes that does not cut a UTF-8 sequence.
std::string_view Utf8Prefix(std::string_view s, std::size_t maxBytes);

// Byte offsets of every character start of a UTF-8 text, followed by its size; a byte
// that starts no valid sequence counts as one character.
std::vector<std::size_t> Utf8CharOffsets(std::string_view s);
// The number of characters of a UTF-8 text, counted as Utf8CharOffsets does.
std::size_t Utf8CharCount(std::string_view s);

// Integer conversion of a trimmed decimal text; false when it is not an integer.
bool TryStrToInt(std::string_view s, long long& value);

inline int MaxInt(int a, int b) {
  return a > b ? a : b;
}
inline int MinInt(int a, int b) {
  return a < b ? a : b;
}
// True when a <= x <= b.
inline bool Between(int x, int a, int b) {
  return x >= a && x <= b;
}
// A point with both coordinates from 20 to 219.
TPoint RandomPosition();
inline const char* YesNo(bool flag) {
  return flag ? "Yes" : "No";
}
