/*
 * Runs a shell command with its output and error streams redirected into two temporary files, then
 * reads both files back into a TProcessResult and removes them. ShellQuote makes each file path
 * one shell word.
 */
#include "support/RunProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

// Each single quote closes the quoted span, adds an escaped quote and reopens the span, so it's
// becomes 'it'\''s'.
std::string ShellQuote(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

std::string ReadWholeFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TProcessResult RunProcess(const std::string& commandLine) {
  static int counter = 0;
  // The process id plus a call counter keep the file names apart between test processes running at
  // once and between successive calls.
  fs::path base = fs::temp_directory_path() /
                  ("veltrand-run-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
  fs::path out = base.string() + ".out", err = base.string() + ".err";
  std::string full =
      commandLine + " </dev/null >" + ShellQuote(out.string()) + " 2>" + ShellQuote(err.string());
  int status = std::system(full.c_str());
  TProcessResult r;
  r.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.Out = ReadWholeFile(out);
  r.Err = ReadWholeFile(err);
  fs::remove(out);
  fs::remove(err);
  return r;
}
