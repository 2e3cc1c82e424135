// The shipped game scene on phones with a notch and a home bar: the HUD's bars and every control
// on them, the first-run hint and the offline pop-up lie inside the screen's safe area, while the
// bars' backdrops reach out to the screen's edges; without insets nothing moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/setup.h"
#include "platform/assets/assets.h"
#include "platform/input/screen.h"
#include "platform/render/render_context.h"
#include "platform/scene/application.h"
#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_layout.h"
#include "tests/support/temp_dir.h"
#include "ui/screen_manager.h"

namespace {

using Engine::Rect;

constexpr float SAFE_AREA_SLACK = 0.01f;  // pixels of rounding

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.Min().x >= outer.Min().x - SAFE_AREA_SLACK && inner.Min().y >= outer.Min().y - SAFE_AREA_SLACK &&
         inner.Max().x <= outer.Max().x + SAFE_AREA_SLACK && inner.Max().y <= outer.Max().y + SAFE_AREA_SLACK;
}

std::string Describe(const Rect& r) {
  return "(" + std::to_string(r.position.x) + ", " + std::to_string(r.position.y) + ") " + std::to_string(r.size.x) +
         " x " + std::to_string(r.size.y);
}

bool IsBackdrop(const Engine::GameObject& object) {
  const std::string& name = object.Name();
  return name.size() >= 8 && name.compare(name.size() - 8, 8, "Backdrop") == 0;
}

// The game scene loaded on a screen of `size` pixels with `insets` (top, bottom) covered, its
// first frames run; the start screen is then open with the first-run hint over it.
class SafeAreaGame {
public:
  SafeAreaGame(glm::ivec2 size, glm::vec2 insets) : m_data("safe-area-test") {
    Engine::Application::SetDataPath(m_data.Path());
    Engine::Assets::SetRoot(CONVEYOR_SOURCE_DIR "/assets");
    App::RegisterComponentTypes();
    m_ready = static_cast<bool>(App::AddSystems(m_world, m_context));
    SetScreen(size, insets);
    Engine::Assets::InstallSceneLoader(m_world);
    m_ready = m_ready && m_world.LoadScene("Game");
    m_world.Step(3);
    Engine::UiLayout::Update();
  }

  static void SetScreen(glm::ivec2 size, glm::vec2 insets) {
    Engine::Screen::SetSize(size.x, size.y);
    Engine::Screen::SetSafeArea(
        {{0.0f, insets.y}, {static_cast<float>(size.x), static_cast<float>(size.y) - insets.x - insets.y}});
  }

  bool Ready() const { return m_ready; }
  Engine::TestWorld& World() { return m_world; }

  Engine::GameObject* Screen() const {
    auto screen = UI::ScreenManager::Instance()->GetCurrentScreen();
    return screen ? &screen->GetGameObject() : nullptr;
  }

  /// The screen rectangle of the active object of that name under the start screen.
  Rect RectOf(const std::string& name) const {
    for (const auto& rect : Screen()->GetComponentsInChildren<Engine::RectTransform>())
      if (rect->GetGameObject().Name() == name) return rect->ScreenRect();
    ADD_FAILURE() << "no " << name << " on the start screen";
    return {};
  }

  /// Every graphic shown under `root` that is not a backdrop, with its screen rectangle.
  static std::vector<std::pair<std::string, Rect>> Shown(const Engine::GameObject& root) {
    std::vector<std::pair<std::string, Rect>> shown;
    for (const auto& graphic : root.GetComponentsInChildren<Engine::Graphic>()) {
      const Engine::GameObject& object = graphic->GetGameObject();
      bool behindBackdrop = false;
      for (const Engine::Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent())
        behindBackdrop = behindBackdrop || IsBackdrop(t->Owner());
      if (behindBackdrop) continue;
      if (auto rect = object.GetComponent<Engine::RectTransform>()) shown.emplace_back(object.Name(), rect->ScreenRect());
    }
    return shown;
  }

private:
  Engine::TestWorld m_world;
  TestSupport::TempDir m_data;
  Engine::RenderContext m_context;
  bool m_ready = false;
};

// Every graphic of the HUD, the hint and the pop-up's panel inside the safe area; the backdrops
// cover the bands outside it, from the bars to the screen's edges.
void ExpectHudInside(SafeAreaGame& game, const std::string& label) {
  SCOPED_TRACE(label);
  const Rect safe = Engine::Screen::SafeArea();
  const float width = static_cast<float>(Engine::Screen::Width()), height = static_cast<float>(Engine::Screen::Height());
  int checked = 0;
  std::vector<const Engine::GameObject*> roots{game.Screen()};
  auto hint = game.World().Find("Hint Canvas");
  ASSERT_TRUE(hint);
  roots.push_back(hint.Get());
  for (const Engine::GameObject* root : roots)
    for (const auto& [name, rect] : SafeAreaGame::Shown(*root)) {
      EXPECT_TRUE(Inside(rect, safe)) << name << " at " << Describe(rect) << " leaves the safe area " << Describe(safe);
      ++checked;
    }
  EXPECT_GE(checked, 20) << "the bars, their controls and the hint";

  const Rect top = game.RectOf("TopBar"), notch = game.RectOf("Notch Backdrop");
  EXPECT_NEAR(top.Max().y, safe.Max().y, SAFE_AREA_SLACK) << "the top bar sits on the safe area's top edge";
  EXPECT_NEAR(notch.Min().y, top.Max().y, SAFE_AREA_SLACK);
  EXPECT_GE(notch.Max().y, height) << "the band under the notch is the bar's colour";
  const Rect bottom = game.RectOf("UpgradeButtons"), homeBar = game.RectOf("Home Bar Backdrop");
  EXPECT_NEAR(bottom.Min().y, safe.Min().y, SAFE_AREA_SLACK) << "the buttons stand on the safe area's lower edge";
  EXPECT_NEAR(homeBar.Max().y, bottom.Min().y, SAFE_AREA_SLACK);
  EXPECT_LE(homeBar.Min().y, 0.0f) << "the band over the home bar is the panel's colour";
  for (const Rect& band : {top, notch, bottom, homeBar})
    EXPECT_TRUE(band.Min().x <= 0.0f && band.Max().x >= width) << "from side to side: " << Describe(band);
}

TEST(SafeAreaTest, TheHudLiesInsideTheSafeAreaANotchAndAHomeBarLeave) {
  struct Case {
    const char* name;
    glm::ivec2 size;
    glm::vec2 insets;  // top, bottom
  };
  const Case cases[] = {
      {"the reference size", {720, 1280}, {88, 68}},
      {"a tall phone at a larger scale", {1080, 2340}, {132, 102}},
      {"a home bar alone", {720, 1280}, {0, 68}},
  };
  for (const Case& c : cases) {
    SafeAreaGame game(c.size, c.insets);
    ASSERT_TRUE(game.Ready()) << c.name;
    ASSERT_NE(game.Screen(), nullptr) << c.name;
    ExpectHudInside(game, c.name);

    // The offline pop-up's panel, opened over the HUD, stays inside too.
    auto popUp = Engine::Assets::LoadTemplate("Prefabs/WhileYouWereAwayPopUp");
    auto popUpCanvas = game.World().Find("PopUpCanvas");
    ASSERT_TRUE(popUp && popUpCanvas) << c.name;
    auto shown = game.World().Instantiate(**popUp, &popUpCanvas->GetTransform());
    Engine::UiLayout::Update();
    Engine::GameObject* panel = nullptr;
    for (Engine::Transform* child : shown->GetTransform().Children())
      if (child->Owner().Name() == "Panel") panel = &child->Owner();
    ASSERT_NE(panel, nullptr) << c.name;
    for (const auto& [name, rect] : SafeAreaGame::Shown(*panel))
      EXPECT_TRUE(Inside(rect, Engine::Screen::SafeArea())) << c.name << ": the pop-up's " << name;
  }
}

TEST(SafeAreaTest, WithoutInsetsTheHudKeepsTheScreensEdges) {
  // As laid out for a screen with no notch: the bars on the screen's top and bottom edges, the
  // touch area between them.
  SafeAreaGame game({720, 1280}, {0, 0});
  ASSERT_TRUE(game.Ready());
  ASSERT_NE(game.Screen(), nullptr);
  EXPECT_EQ(game.RectOf("Safe Area"), (Rect{{0, 0}, {720, 1280}}));
  EXPECT_EQ(game.RectOf("TopBar"), (Rect{{0, 1130}, {720, 150}}));
  EXPECT_EQ(game.RectOf("UpgradeButtons"), (Rect{{0, 0}, {720, 250}}));
  EXPECT_EQ(game.RectOf("TouchArea"), (Rect{{0, 250}, {720, 1030}}));
  EXPECT_EQ(game.RectOf("CoinWidget"), (Rect{{170, 1162}, {380, 96}}));
  ExpectHudInside(game, "no insets");
}

TEST(SafeAreaTest, InsetsThatArriveDuringPlayRefitTheHud) {
  // A page learns its insets when it is first laid out or turned: the HUD follows a safe area that
  // changes after the start screen opened.
  SafeAreaGame game({720, 1280}, {0, 0});
  ASSERT_TRUE(game.Ready());
  ASSERT_NE(game.Screen(), nullptr);
  SafeAreaGame::SetScreen({720, 1280}, {88, 68});
  game.World().Step(2);
  Engine::UiLayout::Update();
  ExpectHudInside(game, "insets after the start");
  SafeAreaGame::SetScreen({720, 1280}, {60, 40});
  game.World().Step(2);
  Engine::UiLayout::Update();
  ExpectHudInside(game, "other insets");
}

TEST(SafeAreaTest, ANotchWithoutAHomeBarLeavesTheHudWhereItWas) {
  // The safe-area fitter moves nothing while the safe area's lower edge is at the screen's, so a
  // notch alone does not push the top bar down.
  SafeAreaGame game({720, 1280}, {88, 0});
  ASSERT_TRUE(game.Ready());
  ASSERT_NE(game.Screen(), nullptr);
  EXPECT_EQ(game.RectOf("Safe Area"), (Rect{{0, 0}, {720, 1280}}));
  EXPECT_EQ(game.RectOf("TopBar"), (Rect{{0, 1130}, {720, 150}}));
}

}  // namespace
