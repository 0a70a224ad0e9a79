// veltrand-make-examples [--definitions FILE] [--output FOLDER]
// Writes the shop example models (one per shipped database) from the build's assembled
// definition file into the source examples folder; run it again after changing the model.
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/ExampleModels.h"
#include "tools/ScratchGlobal.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  std::string definitions = VELTRAND_SHIPPED_QDF;
  fs::path output = fs::path(VELTRAND_SOURCE_DATA_DIR) / "examples";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--definitions" && i + 1 < argc) {
      definitions = argv[++i];
    } else if (arg == "--output" && i + 1 < argc) {
      output = argv[++i];
    } else {
      std::cerr << "usage: veltrand-make-examples [--definitions FILE] [--output FOLDER]\n"
                   "  defaults: " VELTRAND_SHIPPED_QDF
                   "\n"
                   "            " VELTRAND_SOURCE_DATA_DIR "/examples\n";
      return 2;
    }
  }
  try {
    TScratchGlobal scratch(definitions);
    for (const fs::path& file : WriteShopModels(scratch.Global(), output))
      std::cout << file.string() << "\n";
  } catch (const std::exception& e) {
    std::cerr << "veltrand-make-examples: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
