/*
 * Sorts the arguments: "-embedding" or "/embedding" (any case, anywhere) sets the flag. Of the
 * rest, one argument is the file. "-P" or "/P" followed by a file means print it; any other pair
 * is invalid, and three or more are too many. With no arguments left, everything stays empty.
 */
#include "app/frame/CommandLine.h"

#include "core/tools.h"

TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  TCommandLine c;
  std::vector<std::string> rest;
  for (const std::string& a : args) {
    if (SameText(a, "-embedding") || SameText(a, "/embedding"))
      c.Embedding = true;
    else
      rest.push_back(a);
  }
  if (rest.size() == 1) {
    c.File = rest[0];
  } else if (rest.size() == 2) {
    if (SameText(rest[0], "/P") || SameText(rest[0], "-P")) {
      c.Print = true;
      c.File = rest[1];
    } else {
      c.Error = TCommandLine::kMsgInvalidParameters;
    }
  } else if (rest.size() > 2) {
    c.Error = TCommandLine::kMsgInvalidCount;
  }
  return c;
}
