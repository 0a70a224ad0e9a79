#pragma once
// Runs a command line through the shell and captures its exit status and both streams.

#include <string>

struct TProcessResult {
  int ExitCode = -1;
  std::string Out;
  std::string Err;
};

// Quotes an argument for the shell.
std::string ShellQuote(const std::string& arg);
// Runs the command (already quoted) with stdin from /dev/null.
TProcessResult RunProcess(const std::string& commandLine);
