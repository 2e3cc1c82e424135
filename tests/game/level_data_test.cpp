/*
 * Loads level records from JSON written to a temporary asset root. A good record must resolve its
 * template paths to conveyor object components, and a level manager template must reach the same
 * record by its path. Broken records must fail with an error that names both the file and the
 * culprit.
 */
#include "game/level_data.h"

#include <gtest/gtest.h>

#include "game/level_manager.h"
#include "line_rig.h"
#include "platform/assets/data_asset.h"

namespace LineTest {
namespace {

class LevelDataTest : public LineFixture {
protected:
  // The base constructor has already set the asset root these files go under. Plain has no
  // components, so it can serve as a wrong queue entry later.
  LevelDataTest() {
    WriteAsset("Resources/Prefabs/Objects/Block.json", R"({ "root": { "id": "r", "name": "Block",
        "components": [ { "type": "ConveyorObject", "fields": { "m_valuePerCube": 4 } } ] } })");
    WriteAsset("Resources/Prefabs/Plain.json", R"({ "root": { "id": "r", "name": "Plain" } })");
  }
};

TEST_F(LevelDataTest, RecordsLoadFromDataAssetsWithTheirObjectTemplatesAndBadOnesSayWhere) {
  WriteAsset("Data/Levels/Level1.json",
             R"({ "objectQueue": [ {"template": "Prefabs/Objects/Block"}, {"template": "Prefabs/Objects/Block"} ],
                  "objectSpacing": 3.5 })");
  auto level = LoadDataAsset<LevelData>("Data/Levels/Level1.json");
  ASSERT_TRUE(level) << level.Error();
  ASSERT_EQ((*level)->objectQueue.size(), 2u);
  EXPECT_EQ((*level)->objectQueue[0]->ValuePerCube(), 4);
  EXPECT_TRUE((*level)->objectQueue[0]->GetGameObject().IsTemplate());
  EXPECT_EQ((*level)->objectSpacing, 3.5f);

  // The level manager names its records by path.
  WriteAsset("Resources/Prefabs/Levels.json", R"({ "root": { "id": "r", "name": "Levels",
      "components": [ { "type": "LevelManager", "fields": { "m_levelData": ["Data/Levels/Level1.json"] } } ] } })");
  auto levelsTemplate = Assets::LoadTemplate("Prefabs/Levels");
  ASSERT_TRUE(levelsTemplate) << levelsTemplate.Error();
  // Compares pointers, so both loads must yield one shared record; level 3 lies past the one-entry
  // list and gets its last record.
  EXPECT_EQ((*levelsTemplate)->GetComponent<LevelManager>()->GetCurrentLevelData(3), *level);

  // Each text is paired with a word its error must contain: the missing component, the mistyped
  // field, the unknown field.
  const std::pair<const char*, const char*> bad[] = {
      {R"({ "objectQueue": [ {"template": "Prefabs/Plain"} ] })", "ConveyorObject"},
      {R"({ "objectSpacing": "wide" })", "objectSpacing"},
      {R"({ "objectCount": 3 })", "objectCount"},
  };
  int n = 0;
  for (const auto& [text, named] : bad) {
    const std::string path = "Data/Levels/Bad" + std::to_string(n++) + ".json";
    WriteAsset(path, text);
    auto broken = LoadDataAsset<LevelData>(path);
    ASSERT_FALSE(broken) << text;
    EXPECT_NE(broken.Error().find(path), std::string::npos) << broken.Error();
    EXPECT_NE(broken.Error().find(named), std::string::npos) << broken.Error();
  }
}

}  // namespace
}  // namespace LineTest
