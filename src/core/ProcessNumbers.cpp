#include "core/ProcessNumbers.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/model.h"

namespace {
// A hostile nesting must not make the texts grow with the depth.
constexpr std::size_t kMaxNumberText = 255;
}  // namespace

void ComputeProcessNumbers(TModel& model) {
  std::unordered_map<std::int32_t, std::vector<TProcess*>> byLevel;
  for (TProcess* p : model.Processes) {
    p->NumberText = std::to_string(p->ProcessNo);
    byLevel[p->ProcessId].push_back(p);
  }
  // The levels are walked from the top with a work list, each process once.
  std::unordered_set<const TProcess*> done;
  std::vector<TProcess*> work;
  for (TProcess* p : byLevel[0]) {
    done.insert(p);
    work.push_back(p);
  }
  while (!work.empty()) {
    TProcess* parent = work.back();
    work.pop_back();
    auto it = byLevel.find(parent->ID);
    if (it == byLevel.end()) continue;
    for (TProcess* child : it->second) {
      if (!done.insert(child).second) continue;
      child->NumberText = parent->NumberText.size() < kMaxNumberText
                              ? parent->NumberText + "." + std::to_string(child->ProcessNo)
                              : parent->NumberText;
      work.push_back(child);
    }
  }
}
