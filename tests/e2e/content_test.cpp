// Every designer file of the game loads with the program's component types: the templates
// (screens, pop-ups, bullet, the generated objects) and the level records, each checked for what
// the game reads from it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>

#include <nlohmann/json.hpp>

#include "app/setup.h"
#include "game/conveyor_object.h"
#include "game/cube.h"
#include "game/level_data.h"
#include "game/upgrade_button.h"
#include "game/upgrade_manager.h"
#include "platform/assets/assets.h"
#include "platform/assets/data_asset.h"
#include "platform/physics/physics_settings.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"
#include "platform/render/render_context.h"
#include "core/savedata/save_data_interface.h"
#include "core/savedata/save_data_manager.h"
#include "core/umbrella/umbrella.h"
#include "core/utils/number_format.h"
#include "game/while_you_were_away_pop_up.h"
#include "gameplay/economy/coin_widget.h"
#include "gameplay/economy/money_label.h"
#include "platform/input/screen.h"
#include "platform/prefs/preferences_store.h"
#include "platform/scene/application.h"
#include "platform/scene/counters.h"
#include "platform/scene/log.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"

namespace {

namespace fs = std::filesystem;

Engine::GameObject* FindNamed(Engine::Transform& root, const std::string& name) {
  if (root.Owner().Name() == name) return &root.Owner();
  for (Engine::Transform* child : root.Children())
    if (Engine::GameObject* found = FindNamed(*child, name)) return found;
  return nullptr;
}

// The world-space box around the meshes under `root` (and its riding cubes' centres).
struct Box {
  glm::vec3 lo{std::numeric_limits<float>::max()}, hi{-std::numeric_limits<float>::max()};
  void Add(glm::vec3 p) { lo = glm::min(lo, p), hi = glm::max(hi, p); }
  bool Meets(const Box& other) const {
    return glm::all(glm::lessThan(lo, other.hi)) && glm::all(glm::lessThan(other.lo, hi));
  }
};

Box BoundsOf(Engine::GameObject& root) {
  Box box;
  for (const auto& renderer : root.GetComponentsInChildren<Engine::MeshRenderer>(true)) {
    const auto& mesh = renderer->GetMesh();
    if (!mesh) continue;
    const glm::vec3 lo = mesh->BoundsMin(), hi = mesh->BoundsMax();
    for (int corner = 0; corner < 8; ++corner)
      box.Add(renderer->GetTransform().TransformPoint(
          {corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z}));
  }
  for (const auto& cube : root.GetComponentsInChildren<Cube>(true)) box.Add(cube->GetTransform().Position());
  return box;
}

class ContentTest : public ::testing::Test {
protected:
  void SetUp() override {
    Engine::Assets::SetRoot(CONVEYOR_SOURCE_DIR "/assets");
    App::RegisterComponentTypes();
    ASSERT_TRUE(App::AddSystems(m_world, m_context));
  }
  Engine::TestWorld m_world;
  Engine::RenderContext m_context;
};

TEST_F(ContentTest, EveryTemplateLoads) {
  const fs::path prefabs = CONVEYOR_SOURCE_DIR "/assets/Resources/Prefabs";
  int templates = 0;
  for (const auto& entry : fs::recursive_directory_iterator(prefabs)) {
    if (entry.path().extension() != ".json") continue;
    std::string path = fs::relative(entry.path(), CONVEYOR_SOURCE_DIR "/assets/Resources").replace_extension("").string();
    auto loaded = Engine::Assets::LoadTemplate(path);
    EXPECT_TRUE(loaded) << path << ": " << loaded.Error();
    ++templates;
  }
  EXPECT_GE(templates, 8 + 5 + 4);  // objects, screens, pop-ups and the rest
}

TEST_F(ContentTest, TheStartScreenHasTheControlsTheGameAndItsScriptsName) {
  auto loaded = Engine::Assets::LoadTemplate("Prefabs/Screens/StartScreen");
  ASSERT_TRUE(loaded) << loaded.Error();
  Engine::Ref<Engine::GameObject> screen = *loaded;
  for (const char* name : {"RocketButton", "SoundToggle", "TouchArea", "CoinWidget", "CubeCounters"})
    EXPECT_NE(FindNamed(screen->GetTransform(), name), nullptr) << name;
  // One button per upgrade type, of that type, with its labels wired to its own parts.
  for (UpgradeManager::UpgradeType type : Engine::EnumValues<UpgradeManager::UpgradeType>()) {
    const std::string name = UpgradeButton::ObjectName(type);
    Engine::GameObject* found = FindNamed(screen->GetTransform(), name);
    ASSERT_NE(found, nullptr) << name;
    auto button = found->GetComponent<UpgradeButton>();
    ASSERT_NE(button, nullptr) << name;
    EXPECT_EQ(button->m_type, type) << name;
    ASSERT_TRUE(button->m_cost && button->m_level && button->m_greyedOut) << name;
    for (Engine::Transform* part : {&button->m_cost->GetTransform(), &button->m_level->GetTransform(),
                                    &button->m_greyedOut->GetTransform()})
      EXPECT_EQ(part->Parent(), &found->GetTransform()) << name << ": a label of another button";
  }
}

TEST_F(ContentTest, LevelRecordsGrowRicherWithTheirNumber) {
  double previous = 0.0;
  for (int i = 1; fs::exists(fs::path(CONVEYOR_SOURCE_DIR "/assets/Data/Levels") / ("Level" + std::to_string(i) + ".json")); ++i) {
    const std::string path = "Data/Levels/Level" + std::to_string(i) + ".json";
    auto level = Engine::LoadDataAsset<LevelData>(path);
    ASSERT_TRUE(level) << level.Error();
    const auto& queue = (*level)->objectQueue;
    EXPECT_GE(queue.size(), 3u) << path;
    EXPECT_GT((*level)->objectSpacing, 2.0f) << path << ": objects would touch";
    double value = 0.0;
    for (const auto& object : queue) {
      ASSERT_TRUE(object) << path;
      value += object->ValuePerCube();
    }
    value /= static_cast<double>(queue.size());
    EXPECT_GT(value, previous) << path << " is not richer than the record before it";
    previous = value;
  }
  EXPECT_GT(previous, 0.0) << "no level record";
}

TEST_F(ContentTest, TheSceneListsEveryLevelRecordOfTheFolderOnceInNumberOrder) {
  // A record added to the folder but not to the game scene's list (or listed out of order)
  // would never ride the belt.
  const fs::path folder = CONVEYOR_SOURCE_DIR "/assets/Data/Levels";
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path().filename().string());
  std::vector<std::string> expected;
  for (size_t i = 1; i <= files.size(); ++i) expected.push_back("Data/Levels/Level" + std::to_string(i) + ".json");
  std::vector<std::string> fromFolder;
  for (const std::string& name : files) fromFolder.push_back("Data/Levels/" + name);
  std::sort(fromFolder.begin(), fromFolder.end());
  std::vector<std::string> sortedExpected = expected;
  std::sort(sortedExpected.begin(), sortedExpected.end());
  EXPECT_EQ(fromFolder, sortedExpected) << "the folder holds Level1.json .. LevelN.json and nothing else";

  auto scene = Engine::Assets::ReadJson(CONVEYOR_SOURCE_DIR "/assets/Scenes/Game.json");
  ASSERT_TRUE(scene) << scene.Error();
  std::vector<std::string> listed;
  int managers = 0;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& object) {
    for (const auto& component : object.value("components", nlohmann::json::array()))
      if (component.value("type", "") == "LevelManager") {
        ++managers;
        for (const auto& path : component["fields"]["m_levelData"]) listed.push_back(path.get<std::string>());
      }
    for (const auto& child : object.value("children", nlohmann::json::array())) walk(child);
  };
  for (const auto& object : (*scene)["objects"]) walk(object);
  EXPECT_EQ(managers, 1);
  EXPECT_EQ(listed, expected);
}

TEST_F(ContentTest, UpgradeSettingsLoadWithACheapFirstStepAndNoCliffAfterIt) {
  using Settings = UpgradeManager::UpgradeSettings;
  auto size = Engine::LoadDataAsset<Settings>("Data/Upgrades/Size.json");
  auto ratio = Engine::LoadDataAsset<Settings>("Data/Upgrades/FireRatio.json");
  auto offline = Engine::LoadDataAsset<Settings>("Data/Upgrades/Offline.json");
  ASSERT_TRUE(size) << size.Error();
  ASSERT_TRUE(ratio) << ratio.Error();
  ASSERT_TRUE(offline) << offline.Error();
  // A new player reaches the first step in seconds: a new object on the belt.
  EXPECT_LT((*size)->cost.startingValue, (*ratio)->cost.startingValue);
  EXPECT_LT((*size)->cost.startingValue, (*offline)->cost.startingValue);
  EXPECT_LE((*size)->cost.startingValue, 50.0f);
  // No upgrade's second level costs more than four times its first (the fire rate once went
  // from 40 to 740).
  for (const auto* s : {&*size, &*ratio, &*offline})
    EXPECT_LE((*s)->cost.startingValue + (*s)->cost.addPerLevel, 4.0f * (*s)->cost.startingValue);
  EXPECT_GT((*offline)->benefit.startingValue, 0.0f) << "the first idle level must pay something";
}

TEST_F(ContentTest, EveryMoneyLabelFitsItsBoxFromZeroToTheLargestBalance) {
  // The bank the balance widget reads.
  PlumekCore::SaveDataManager saveData{Engine::Application::Preferences()};
  saveData.Initialise(Engine::GameObject::Create("SaveDataInterface")->AddComponent<PlumekCore::ProjectSaveDataInterface>().Get());
  PlumekCore::Umbrella::Instance().InitialiseCoreUmbrella(&saveData, nullptr, nullptr, nullptr, nullptr, nullptr);
  Engine::Screen::SetSize(720, 1280);
  Engine::LogCapture log;  // the screen's other parts miss the game around them; only the labels matter here
  auto canvas = Engine::GameObject::Create("Canvas");
  canvas->AddComponent<Engine::RectTransform>();
  canvas->AddComponent<Engine::Canvas>();
  canvas->AddComponent<Engine::CanvasScaler>();
  auto screen = Engine::Assets::LoadTemplate("Prefabs/Screens/StartScreen");
  auto popUp = Engine::Assets::LoadTemplate("Prefabs/WhileYouWereAwayPopUp");
  ASSERT_TRUE(screen && popUp);
  auto hud = m_world.Instantiate(**screen, &canvas->GetTransform());
  auto shown = m_world.Instantiate(**popUp, &canvas->GetTransform());
  m_world.Step();

  // Every label that shows money: the balance, every price and the pop-up's amount; and the
  // buttons' second lines, a level or the idle earnings a minute.
  std::vector<std::pair<std::string, Engine::Text*>> labels, lines;
  auto coin = hud->GetComponentInChildren<PlumekGameplay::CoinWidget>();
  ASSERT_TRUE(coin);
  labels.emplace_back("balance", coin->m_currentMoney.Get());
  for (UpgradeManager::UpgradeType type : Engine::EnumValues<UpgradeManager::UpgradeType>()) {
    const std::string name = UpgradeButton::ObjectName(type);
    auto button = FindNamed(hud->GetTransform(), name)->GetComponent<UpgradeButton>();
    labels.emplace_back(name, button->m_cost.Get());
    lines.emplace_back(name, button->m_level.Get());
  }
  labels.emplace_back("pop-up", shown->GetComponentInChildren<WhileYouWereAwayPopUp>()->m_amountUI.Get());

  std::vector<std::int64_t> amounts;
  for (std::int64_t power = 1;; power *= 10) {
    amounts.push_back(power - 1);  // 0, 9, 99, ...: the widest of each length
    amounts.push_back(power);
    if (power > std::numeric_limits<std::int64_t>::max() / 10) break;
  }
  amounts.push_back(std::numeric_limits<std::int64_t>::max());
  // Idle earnings run from 10 to 802 a minute over the 99 levels; the largest float stands for
  // settings far past them.
  std::vector<std::string> lineTexts{"Level: 1", "Level: 100"};
  for (float perMinute : {10.0f, 802.0f, 123456.7f, 3e38f})
    lineTexts.push_back("$ " + PlumekCore::Utils::FormatGeneral(perMinute) + " Per Minute");
  // The reference size, a window a little smaller (a 1280-pixel display leaves it 684 x 1216,
  // where the pixel sizes round differently), a small and a large phone.
  for (auto [width, height] : std::vector<std::pair<int, int>>{{720, 1280}, {684, 1216}, {540, 960}, {1080, 1920}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    Engine::Screen::SetSize(width, height);
    int fullTexts = 0;
    for (std::int64_t amount : amounts)
      for (auto& [name, label] : labels) {
        ASSERT_NE(label, nullptr) << name;
        PlumekGameplay::ShowMoney(*label, "$", amount, "");
        Engine::UiLayout::Update();
        const std::string full = "$" + PlumekCore::Utils::FormatGrouped(amount);
        EXPECT_FALSE(label->Overflows()) << name << " at " << full;
        EXPECT_EQ(label->GetText(), full);
        // The text as the rules state it while it fits; otherwise one of its abbreviations.
        if (label->ShownText() == full) {
          ++fullTexts;
        } else {
          EXPECT_GE(amount, 1000) << name << " shortened " << full;
          const auto forms = PlumekCore::Utils::AbbreviatedForms(amount);
          EXPECT_NE(std::find(forms.begin(), forms.end(), label->ShownText().substr(1)), forms.end())
              << name << " shows " << label->ShownText() << " for " << full;
        }
      }
    EXPECT_GE(fullTexts, 5 * 8) << "every label shows the whole amount at least up to 9,999,999";
    for (const std::string& text : lineTexts)
      for (auto& [name, label] : lines) {
        ASSERT_NE(label, nullptr) << name;
        label->SetText(text);
        Engine::UiLayout::Update();
        EXPECT_FALSE(label->Overflows()) << name << " with " << text;
        EXPECT_EQ(label->ShownText(), text);
      }
  }
  EXPECT_EQ(Engine::Counters::Get("ui_text_overflows"), 0);
}

TEST_F(ContentTest, ThePipeAndItsPoleClearEveryObjectOnTheReturnLane) {
  // Each object as it rides the return lane: from the teleport point to the lane's far end, at
  // the lane's height; the pipe runs behind the lane and a pole holds up its far end.
  Engine::Assets::InstallSceneLoader(m_world);
  Engine::Screen::SetSize(720, 1280);
  Engine::LogCapture log;
  ASSERT_TRUE(m_world.LoadScene("Game"));
  Engine::Ref<Engine::GameObject> pipe = m_world.Find("Pipe"), lane = m_world.Find("Return Lane");
  ASSERT_TRUE(pipe && lane);
  const Box laneBox = BoundsOf(*lane);
  std::vector<std::pair<std::string, Box>> parts;
  for (Engine::Transform* child : pipe->GetTransform().Children())
    parts.emplace_back(child->Owner().Name(), BoundsOf(child->Owner()));
  ASSERT_GE(parts.size(), 5u);

  int objects = 0;
  float tallest = 0.0f;
  for (const auto& entry : fs::directory_iterator(CONVEYOR_SOURCE_DIR "/assets/Resources/Prefabs/Objects")) {
    const std::string name = entry.path().stem().string();
    auto made = Engine::Assets::LoadTemplate("Prefabs/Objects/" + name);
    ASSERT_TRUE(made) << name << ": " << made.Error();
    auto object = m_world.Instantiate(**made, {0.0f, ConveyorObject::RETURN_HEIGHT, (laneBox.lo.z + laneBox.hi.z) * 0.5f},
                                      glm::quat(1, 0, 0, 0));
    Box swept = BoundsOf(*object);  // at the lane's middle, then along its whole length
    Engine::DestroyImmediate(object.Get());
    swept.lo.x += laneBox.lo.x;
    swept.hi.x += laneBox.hi.x;
    tallest = std::max(tallest, swept.hi.y);
    for (const auto& [part, partBox] : parts) EXPECT_FALSE(partBox.Meets(swept)) << name << " meets the pipe's " << part;
    ++objects;
  }
  EXPECT_EQ(objects, 10);
  EXPECT_GT(tallest, 2.5f) << "the tallest object (the snowman) rises above the horizontal tube's underside";
}

}  // namespace
