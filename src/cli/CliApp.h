#pragma once
// veltrand-cli: the headless command-line tool. RunCli parses the arguments, runs one
// subcommand and returns the exit status: 0 success, 1 failure, 2 wrong usage.
//
//   veltrand-cli databases --definitions my.qdf

#include <ostream>
#include <string>
#include <vector>

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// args[0] is the program name.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
