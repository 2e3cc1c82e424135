#pragma once
/// How animation files are found: a resource path such as "Animations/PopupIntro" names the file
/// Animations/PopupIntro.json under the asset root (Engine::Assets::Root()). Loaded clips and
/// controllers are kept in asset caches, so every animator using a controller shares one copy.

#include <filesystem>
#include <string>

#include "platform/assets/asset_cache.h"

namespace Engine {

/// The file a resource path names: <asset root>/<path>.json; empty when the path would leave the
/// asset root.
std::filesystem::path AnimationAssetFile(const std::string& resourcePath);

}  // namespace Engine
