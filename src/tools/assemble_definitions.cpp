// veltrand-assemble-definitions <sources folder> <definition file>
// Builds the shipped definition file from its sources (see tools/DefinitionSources.h).
#include <iostream>

#include "tools/DefinitionSources.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: veltrand-assemble-definitions <sources folder> <definition file>\n";
    return 2;
  }
  try {
    AssembleDefinitionFile(argv[1], argv[2]);
  } catch (const std::exception& e) {
    std::cerr << "veltrand-assemble-definitions: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
