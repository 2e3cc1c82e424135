#pragma once
// A temporary asset root for one test: files written under it, removed afterwards.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/animation/animation_assets.h"
#include "platform/assets/assets.h"

namespace AnimationTest {

class AssetDir {
public:
  AssetDir() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    m_root = std::filesystem::temp_directory_path() /
             ("conveyor_anim_" + std::to_string(getpid()) + "_" + test->test_suite_name() + "_" + test->name());
    std::filesystem::remove_all(m_root);
    std::filesystem::create_directories(m_root);
    m_previousRoot = Engine::Assets::Root();
    Engine::Assets::SetRoot(m_root);
  }
  ~AssetDir() {
    Engine::Assets::SetRoot(m_previousRoot);
    std::filesystem::remove_all(m_root);
  }

  /// Writes <root>/<resourcePath>.json and returns the file's path as loaders name it.
  std::string Write(const std::string& resourcePath, const std::string& text) {
    std::filesystem::path file = Engine::AnimationAssetFile(resourcePath);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
    return file.string();
  }

private:
  std::filesystem::path m_root;
  std::filesystem::path m_previousRoot;
};

}  // namespace AnimationTest
