/*
 * Turns resource paths into JSON file paths; an empty path stays empty, never ".json".
 */
#include "platform/animation/animation_assets.h"

#include "platform/assets/assets.h"

namespace Engine {

std::filesystem::path AnimationAssetFile(const std::string& resourcePath) {
  std::filesystem::path file = Assets::File(resourcePath);
  if (!file.empty()) file += ".json";
  return file;
}

}  // namespace Engine
