/*
 * Checks LoadDataAsset against JSON files that the fixture writes into a temporary asset folder. A
 * test writes its files, then loads them by a path relative to that folder, either directly or
 * through a scene whose component holds a data field. Good loads are compared by pointer as well
 * as by content, and bad ones by pieces of the error text. The asset root is global state, so the
 * fixture sets it before each test and points it at the source tree's assets afterwards.
 */
#include "platform/assets/data_asset.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/assets/assets.h"
#include "platform/testing/test_world.h"

using namespace Engine;
using ::testing::HasSubstr;

namespace {

// Nested record, used by LevelData both as a list element and as a plain member, so reading and
// error naming are covered for both shapes.
struct Wave {
  int m_count = 0;
  std::vector<Ref<GameObject>> m_templates;
  static void DescribeFields(FieldList<Wave>& f) {
    f.Field("m_count", &Wave::m_count).Field("m_templates", &Wave::m_templates);
  }
};

struct LevelData {
  std::string m_name = "unnamed";
  float m_speed = 1.0f;
  std::vector<Wave> m_waves;
  Wave m_boss;
  // JSON gives a path here, not an inline object. Because the type points to itself, a file can
  // name itself, which the cycle case below uses.
  std::shared_ptr<const LevelData> m_next;
  // The strings are the keys accepted in the JSON; a key not listed here, such as "m_sped", makes
  // the load fail.
  static void DescribeFields(FieldList<LevelData>& f) {
    f.Field("m_name", &LevelData::m_name)
        .Field("m_speed", &LevelData::m_speed)
        .Field("m_waves", &LevelData::m_waves)
        .Field("m_boss", &LevelData::m_boss)
        .Field("m_next", &LevelData::m_next);
  }
};

struct LevelHolder : Component {
  std::shared_ptr<const LevelData> m_level;
  static void DescribeFields(FieldList<LevelHolder>& f) { f.Field("m_level", &LevelHolder::m_level); }
};

class DataAssetTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Must come before a scene is loaded, since scene files name this component by its type
    // string.
    ComponentRegistry::Register<LevelHolder>();
    root = std::filesystem::temp_directory_path() / ("data_asset_test_" + std::to_string(::getpid()));
    // The folder name depends only on the process, so tests run in one process share it and each
    // has to start from an empty one.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Data");
    std::filesystem::create_directories(root / "Scenes");
    std::filesystem::create_directories(root / "Resources/Prefabs");
    Assets::SetRoot(root);
    Assets::InstallSceneLoader(world);
    Write("Resources/Prefabs/Duck.json", R"({"root": {"name": "Duck"}})");
  }
  void TearDown() override {
    // The root outlives the fixture; without this, later tests in the process would look in a
    // deleted folder.
    Assets::SetRoot(CONVEYOR_SOURCE_DIR "/assets");
    std::filesystem::remove_all(root);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next load. The parent folder must exist already, because ofstream creates none.
  void Write(const std::string& relative, const std::string& text) { std::ofstream(root / relative) << text; }

  TestWorld world;
  std::filesystem::path root;
};

TEST_F(DataAssetTest, ReadsNestedFieldsAndTemplatesKeepsDefaultsAndSharesOneCopyPerPath) {
  Write("Data/Level1.json", R"({"m_speed": 2.5,
      "m_waves": [{"m_count": 3, "m_templates": [{"template": "Prefabs/Duck"}]}, {"m_count": 4}],
      "m_boss": {"m_count": 1}, "m_next": "Data/Level2.json"})");
  Write("Data/Level2.json", R"({"m_name": "second"})");
  auto level = LoadDataAsset<LevelData>("Data/Level1.json");
  ASSERT_TRUE(level) << level.Error();
  // The first star takes the shared pointer out of the result, the second reaches the record.
  const LevelData& data = **level;
  EXPECT_EQ(data.m_name, "unnamed") << "a field the file leaves out keeps its default";
  EXPECT_FLOAT_EQ(data.m_speed, 2.5f);
  ASSERT_EQ(data.m_waves.size(), 2u);
  EXPECT_EQ(data.m_waves[1].m_count, 4);
  ASSERT_EQ(data.m_waves[0].m_templates.size(), 1u);
  // Pointer equality: the record refers to the very template that LoadTemplate hands out, not to a
  // copy.
  EXPECT_EQ(data.m_waves[0].m_templates[0].Get(), Assets::LoadTemplate("Prefabs/Duck").Value().Get());
  EXPECT_TRUE(data.m_waves[0].m_templates[0]->IsTemplate());
  EXPECT_EQ(data.m_boss.m_count, 1);
  ASSERT_TRUE(data.m_next);
  EXPECT_EQ(data.m_next->m_name, "second");
  // Compares shared pointers, so an equal but separately loaded record would fail.
  EXPECT_EQ(LoadDataAsset<LevelData>("Data/Level1.json").Value(), *level) << "loaded once per path";
  EXPECT_EQ(LoadDataAsset<LevelData>("Data/Level2.json").Value(), data.m_next) << "a field shares the same copy";

  // A component's field of the data type loads through the same loader.
  Write("Scenes/Game.json", R"({"objects": [{"name": "Holder", "components": [
      {"type": "LevelHolder", "fields": {"m_level": "Data/Level1.json"}}]}]})");
  ASSERT_TRUE(world.LoadScene("Game"));
  Ref<GameObject> holder = world.Find("Holder");
  ASSERT_TRUE(holder);
  EXPECT_EQ(holder->GetComponent<LevelHolder>()->m_level, *level);

  // The same path under another root is another file.
  const std::filesystem::path other = root / "Other";
  // Lies inside the test's root, so TearDown removes it as well.
  std::filesystem::create_directories(other / "Data");
  std::ofstream(other / "Data/Level1.json") << R"({"m_name": "other root"})";
  Assets::SetRoot(other);
  EXPECT_EQ(LoadDataAsset<LevelData>("Data/Level1.json").Value()->m_name, "other root");
}

TEST_F(DataAssetTest, BadFilesGiveOneErrorNamingTheFileAndTheField) {
  struct Case {
    const char* text;
    std::vector<std::string> mentions;
  };
  // Each text has one fault, and every listed piece must appear in its error. Element numbers
  // count from 0, so "element 1" is the second wave.
  const std::vector<Case> cases = {
      {R"({"m_speed": )", {"not valid JSON"}},
      {R"([1, 2])", {"needs a JSON object"}},
      {R"({"m_sped": 2})", {"unknown field \"m_sped\""}},
      {R"({"m_speed": "fast"})", {"m_speed", "expected a number"}},
      {R"({"m_waves": [{"m_count": 1}, {"m_count": "x"}]})", {"m_waves: element 1: m_count", "an integer"}},
      {R"({"m_boss": {"m_templates": [{"template": "Prefabs/Goose"}]}})", {"m_boss: m_templates: element 0", "Goose"}},
      {R"({"m_boss": {"m_templates": [{"ref": "duck"}]}})", {"m_templates", "cannot refer to scene objects"}},
      {R"({"m_next": "Data/Missing.json"})", {"m_next", "Missing.json: cannot open"}},
      {R"({"m_next": "Data/Bad.json"})", {"m_next", "needs itself", "Data/Bad.json -> Data/Bad.json"}},
  };
  for (const Case& c : cases) {
    // Each round overwrites the same path, which works only because a failed load is not kept;
    // otherwise later cases would see the first error.
    Write("Data/Bad.json", c.text);
    auto level = LoadDataAsset<LevelData>("Data/Bad.json");
    ASSERT_FALSE(level) << c.text;
    EXPECT_THAT(level.Error(), HasSubstr((root / "Data/Bad.json").string())) << c.text;
    for (const std::string& m : c.mentions) EXPECT_THAT(level.Error(), HasSubstr(m)) << c.text;
  }
  EXPECT_THAT(LoadDataAsset<LevelData>("../outside.json").Error(), HasSubstr("leaves the asset folder"));

  Write("Data/Bad.json", R"({"m_speed": 3})");
  auto mended = LoadDataAsset<LevelData>("Data/Bad.json");
  ASSERT_TRUE(mended) << "a failed load is not kept: " << mended.Error();
  EXPECT_FLOAT_EQ((*mended)->m_speed, 3.0f);
}

TEST_F(DataAssetTest, ABrokenDataAssetInASceneNamesTheFileObjectComponentAndField) {
  Write("Data/Level1.json", R"({"m_speed": true})");
  Write("Scenes/Game.json", R"({"objects": [{"name": "Holder", "components": [
      {"type": "LevelHolder", "fields": {"m_level": "Data/Level1.json"}}]}]})");
  Status loaded = world.LoadScene("Game");
  ASSERT_FALSE(loaded);
  // Checks that each level from scene down to field is named, but not in what order.
  for (const char* m : {"Game.json", "\"Holder\"", "LevelHolder", "m_level", "Level1.json", "m_speed"})
    EXPECT_THAT(loaded.Error(), HasSubstr(m));
}

}  // namespace
