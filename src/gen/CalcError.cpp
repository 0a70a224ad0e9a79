#include "gen/CalcError.h"

#include <array>

std::string CalcCategoryName(int category) {
  static const std::array<const char*, 7> kLevelNames = {"System templates",
                                                         "User-defined system templates",
                                                         "Database templates",
                                                         "User-defined database templates",
                                                         "Model templates",
                                                         "Entity templates",
                                                         "Error"};
  if (category < 0 || category >= static_cast<int>(kLevelNames.size())) return kLevelNames.back();
  return kLevelNames[static_cast<std::size_t>(category)];
}
