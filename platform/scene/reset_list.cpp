#include "platform/scene/reset_list.h"

#include <vector>

namespace Engine {

namespace {
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> s_resets;
  return s_resets;
}
}  // namespace

void ResetList::Add(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void ResetList::ResetAll() {
  // Resets may register further state lazily; walk by index over a growing list.
  auto& resets = Resets();
  for (size_t i = 0; i < resets.size(); ++i) resets[i]();
}

}  // namespace Engine
