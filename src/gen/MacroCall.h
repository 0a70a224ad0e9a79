#pragma once
// Splitting of a macro call text "NAME(arg1, arg2, ...)" into its name and the raw texts
// of its arguments. Arguments are not evaluated: each macro decides which of them it
// evaluates and when.

#include <string>
#include <string_view>
#include <vector>

struct TMacroCall {
  std::string Name;                    // as written, everything before the first "("
  std::vector<std::string> Arguments;  // raw texts; "NAME()" has none
};

// The arguments are the texts between the commas at bracket depth 1 outside string
// literals (delimited by `delimiter`); a leading and a trailing comma are stripped from
// each. A call without "(" is all name.
TMacroCall SplitMacroCall(std::string_view callText, char delimiter);
