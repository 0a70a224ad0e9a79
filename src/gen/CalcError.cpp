/*
 * Names template levels for calculator messages and appends trace lines to an ECalcError, skipping
 * lines already present when the error reports runaway nesting.
 */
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

void ECalcError::AppendTrace(const std::string& line) {
  const std::string added = "\r" + line;
  // A match counts only if it ends the message or is followed by "\r". For example, with "\rAB"
  // present, adding "A" still appends.
  if (m_Nesting) {
    // Whole lines only: the trace line must be followed by the end or another line.
    for (std::size_t at = m_Message.find(added); at != std::string::npos;
         at = m_Message.find(added, at + 1)) {
      const std::size_t end = at + added.size();
      if (end == m_Message.size() || m_Message[end] == '\r') return;
    }
  }
  m_Message += added;
}
