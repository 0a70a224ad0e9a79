#pragma once
// Runs a command line through the shell and captures its exit status and both streams.

#include <filesystem>
#include <string>

struct TProcessResult {
  int ExitCode = -1;
  std::string Out;
  std::string Err;
};

// Quotes an argument for the shell.
std::string ShellQuote(const std::string& arg);
// The bytes of a file; "" when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& file);
// Runs the command (already quoted) with stdin from /dev/null.
TProcessResult RunProcess(const std::string& commandLine);
