/*
 * Splits a macro call's text into its name and the raw texts of its arguments in one left-to-right
 * scan that tracks bracket depth and whether it is inside a string in the delimiter character.
 */
#include "gen/MacroCall.h"

TMacroCall SplitMacroCall(std::string_view callText, char delimiter) {
  TMacroCall call;
  const std::size_t open = callText.find('(');
  if (open == std::string_view::npos) {
    call.Name = std::string(callText);
    return call;
  }
  call.Name = std::string(callText.substr(0, open));

  // The argument text ends at the bracket that closes the call's own "(".
  int depth = 0;
  bool inString = false;
  std::size_t start = open + 1;
  std::size_t pos = open;
  bool any = false;
  for (; pos < callText.size(); ++pos) {
    const char c = callText[pos];
    if (c == delimiter) {
      inString = !inString;
    } else if (inString) {
      continue;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      // Reaching depth 0 again ends the scan; without a closing bracket the scan runs to the end
      // and the rest becomes the last argument.
      if (--depth == 0) break;
    } else if (c == ',' && depth == 1) {
      // Only commas at depth 1 split, so "F(a,(b,c))" gives "a" and "(b,c)".
      call.Arguments.emplace_back(callText.substr(start, pos - start));
      start = pos + 1;
      any = true;
    }
  }
  const std::string_view last = callText.substr(start, pos - start);
  // "F()" gets no argument, but "F(a,)" gets "a" and an empty second one, because a comma was
  // seen.
  if (any || !last.empty()) call.Arguments.emplace_back(last);
  return call;
}
