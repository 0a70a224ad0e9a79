#pragma once
// The desktop program's command line: one parameter names a model to open; "/P" or "-P"
// (any letter case) and a model print it and quit; "-embedding" is the automation start
// switch and never a file. Refusals carry the message shown before start-up continues.
//
//   TCommandLine c = ParseCommandLine({"-p", "shop.qex"});   // c.Print, c.File
#include <string>
#include <vector>

struct TCommandLine {
  static constexpr const char* kMsgInvalidParameters = "Invalid parameters";
  static constexpr const char* kMsgInvalidCount = "Invalid number of parameters";
  static constexpr const char* kMsgFileMissing = "File %s doesn't exist.";

  std::string File;
  bool Print = false;
  bool Embedding = false;
  // The refusal to show, empty when the line is valid.
  std::string Error;
};

// The parameters without the program name.
TCommandLine ParseCommandLine(const std::vector<std::string>& args);
