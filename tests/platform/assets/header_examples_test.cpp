// The usage blocks at the top of the asset headers, compiled and run as they are written there,
// against a small asset folder of the test's own. Each block sits verbatim between BEGIN and END
// markers naming its header; only the scaffolding around it is added here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/asset_cache.h"
#include "platform/assets/assets.h"
#include "platform/assets/data_asset.h"
#include "platform/audio/audio_clip.h"
#include "platform/testing/test_world.h"
#include "tests/platform/scene/header_examples.h"

namespace Engine::HeaderExamples {
namespace {

Result<AudioClipPtr> LoadClipFile(const std::string& path) { return AudioClip::Load(Assets::File(path)); }

// The cache block is module code inside namespace Engine, as the audio module's own cache is.
// BEGIN asset_cache.h
AssetCache<const AudioClip>& Clips() {
  static AssetCache<const AudioClip> s_cache("audio clip", LoadClipFile);
  return s_cache;
}
// END asset_cache.h

}  // namespace
}  // namespace Engine::HeaderExamples

namespace HeaderExamples {
namespace {

TEST(AssetsHeaderExamplesTest, EveryBlockHereIsTheOneItsHeaderShows) {
  EXPECT_EQ(BlocksMissingFromHeaders(CONVEYOR_SOURCE_DIR, "tests/platform/assets/header_examples_test.cpp", "platform/assets"),
            std::vector<std::string>{});
}

// An asset folder with a scene, a screen template, a level record and a sound, made per test;
// the previous asset root comes back afterwards.
class AssetsHeaderExamples : public ::testing::Test {
protected:
  AssetsHeaderExamples() : m_previousRoot(Engine::Assets::Root()) {
    s_root = std::filesystem::temp_directory_path() / ("asset_examples_" + std::to_string(::getpid()));
    Write("Scenes/Game.json", R"({"objects": [{"id": "boot", "name": "Bootstrap"}]})");
    Write("Resources/Prefabs/Screens/StartScreen.json", R"({"root": {"id": "screen", "name": "StartScreen"}})");
    Write("Resources/Prefabs/Duck.json", R"({"root": {"id": "duck", "name": "Duck"}})");
    Write("Data/Levels/Level1.json", R"({"m_objectCount": 3, "m_objects": [{"template": "Prefabs/Duck"}]})");
    std::filesystem::create_directories(s_root / "Audio");
    std::filesystem::copy_file(std::filesystem::path(CONVEYOR_SOURCE_DIR) / "assets/Audio/Shot.wav", s_root / "Audio/Shot.wav");
    Engine::Assets::SetRoot(s_root);
  }
  ~AssetsHeaderExamples() override {
    Engine::Assets::SetRoot(m_previousRoot);
    std::filesystem::remove_all(s_root);
  }
  static void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((s_root / path).parent_path());
    std::ofstream(s_root / path) << text;
  }

  static inline std::filesystem::path s_root;
  std::filesystem::path m_previousRoot;
  Engine::TestWorld world;
};

// The program names its asset folder at build time; here it is the test's own.
#define CONVEYOR_ASSET_DIR AssetsHeaderExamples::s_root

TEST_F(AssetsHeaderExamples, RootSceneLoaderAndTemplateServeTheFolder) {
  // BEGIN assets.h
  Engine::Assets::SetRoot(CONVEYOR_ASSET_DIR);
  Engine::Assets::InstallSceneLoader(world);         // world.LoadScene("Game") reads Scenes/Game.json
  auto screen = Engine::Assets::LoadTemplate("Prefabs/Screens/StartScreen");   // Result<Ref<GameObject>>
  if (!screen) Engine::Log::Error(screen.Error());
  // END assets.h
  ASSERT_TRUE(screen) << screen.Error();
  EXPECT_EQ((*screen)->Name(), "StartScreen");
  Engine::Status loaded = world.LoadScene("Game");
  ASSERT_TRUE(loaded) << loaded.Error();
  EXPECT_TRUE(world.Find("Bootstrap"));
}

// BEGIN data_asset.h
struct LevelData {
  int m_objectCount = 0;
  std::vector<Engine::Ref<Engine::GameObject>> m_objects;   // {"template": "Prefabs/Duck"}
  static void DescribeFields(Engine::FieldList<LevelData>& f) {
    f.Field("m_objectCount", &LevelData::m_objectCount).Field("m_objects", &LevelData::m_objects);
  }
};
// END data_asset.h

TEST_F(AssetsHeaderExamples, DataAssetReadsTheStructsFieldsAndTemplates) {
  // BEGIN data_asset.h (load)
  Engine::Result<std::shared_ptr<const LevelData>> level = Engine::LoadDataAsset<LevelData>("Data/Levels/Level1.json");
  // END data_asset.h (load)
  ASSERT_TRUE(level) << level.Error();
  EXPECT_EQ((*level)->m_objectCount, 3);
  ASSERT_EQ((*level)->m_objects.size(), 1u);
  ASSERT_TRUE((*level)->m_objects[0]);
  EXPECT_EQ((*level)->m_objects[0]->Name(), "Duck");
}

TEST_F(AssetsHeaderExamples, CacheLoadsAPathOnceAndSharesIt) {
  using namespace Engine::HeaderExamples;
  using Engine::AudioClipPtr;
  // BEGIN asset_cache.h (load)
  Engine::Result<AudioClipPtr> clip = Clips().Load("Audio/Shot.wav");
  // END asset_cache.h (load)
  ASSERT_TRUE(clip) << clip.Error();
  EXPECT_EQ(*Clips().Load("Audio/Shot.wav"), *clip);
}

}  // namespace
}  // namespace HeaderExamples
