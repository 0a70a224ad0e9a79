// veltrand-cli: the headless command-line tool.
#include <cstring>
#include <iostream>

int main(int argc, char** argv) {
  if (argc >= 2 && (std::strcmp(argv[1], "--version") == 0)) {
    std::cout << "veltrand-cli " << VELTRAND_VERSION_TEXT << "\n";
    return 0;
  }
  if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::cout << "Usage: veltrand-cli [--version] [--help]\n";
    return 0;
  }
  std::cerr << "veltrand-cli: missing command (try --help)\n";
  return 2;
}
