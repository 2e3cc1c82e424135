#include "platform/assets/asset_cache.h"

#include "platform/scene/reset_list.h"

namespace Engine {

namespace {
struct Steps {
  std::function<size_t()> unloadUnused;
  std::function<void()> clear;
};
std::vector<Steps>& Registered() {
  static std::vector<Steps> s_steps = [] {
    // Test worlds start from the files again, so a test that rewrites one sees the change.
    ResetList::Add(AssetCaches::ClearAll);
    return std::vector<Steps>{};
  }();
  return s_steps;
}
}  // namespace

void AssetCaches::Register(std::function<size_t()> unloadUnused, std::function<void()> clear) {
  Registered().push_back({std::move(unloadUnused), std::move(clear)});
}

void AssetCaches::UnloadUnused() {
  size_t dropped = 0;
  do {
    dropped = 0;
    for (const Steps& steps : Registered()) dropped += steps.unloadUnused();
  } while (dropped > 0);
}

void AssetCaches::ClearAll() {
  for (const Steps& steps : Registered()) steps.clear();
}

}  // namespace Engine
