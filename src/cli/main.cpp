// veltrand-cli: the headless command-line tool.
#include <iostream>

#include "cli/CliApp.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  return RunCli(args, std::cout, std::cerr);
}
