#pragma once
// The built-in functions of VBScript, looked up by upper-case name.

#include <string>
#include <vector>

#include "script/vbscript/VbValue.h"

namespace vbs {

using Builtin = Value (*)(std::vector<Value>& args);

// The function of a name, or null.
Builtin FindBuiltin(const std::string& upperName);
// "M/D/YYYY", "YYYY-MM-DD", each with an optional "H:MM[:SS] [AM|PM]"; false otherwise.
bool ParseDate(const std::string& text, Value& out);
// The text of a date-time: date, time or both as the value holds.
std::string DateText(double d);
void RandomizeSeed(std::vector<Value>& args);

}  // namespace vbs
