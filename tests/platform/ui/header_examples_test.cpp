// The usage blocks at the top of the user-interface headers, compiled and run as they are written
// there. Each block sits verbatim between BEGIN and END markers naming its header; only the
// scaffolding around it (the world, the component a block names) is added here.
#include <gtest/gtest.h>

#include "platform/render/render_context.h"
#include "platform/render/renderer.h"
#include "platform/scene/method_registry.h"
#include "platform/ui/bound_event.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/ui_render.h"
#include "tests/platform/scene/header_examples.h"
#include "ui_fixture.h"

namespace HeaderExamples {

TEST(UiHeaderExamplesTest, EveryBlockHereIsTheOneItsHeaderShows) {
  EXPECT_EQ(BlocksMissingFromHeaders(CONVEYOR_SOURCE_DIR, "tests/platform/ui/header_examples_test.cpp", "platform/ui"),
            std::vector<std::string>{});
}

// BEGIN event_system.h
class TouchArea : public Engine::Component, public Engine::IPointerDownHandler,
                  public Engine::IPointerUpHandler {
public:
  void OnPointerDown(const Engine::PointerEventData& data) override { m_held = true; }
  void OnPointerUp(const Engine::PointerEventData& data) override { m_held = false; }
  bool m_held = false;
};
// END event_system.h

// Outside the unnamed namespace, so the registry names it "HeaderExamples.UpgradeButton".
class UpgradeButton : public Engine::Component {
public:
  int m_presses = 0;
  void OnButtonPress() { ++m_presses; }
};

namespace {

class UiHeaderExamples : public Engine::UiTest {};

TEST_F(UiHeaderExamples, CanvasWithAScalerFollowingTheHeightTakesAPressOnItsTouchArea) {
  // BEGIN canvas.h
  auto root = Engine::GameObject::Create("Canvas");
  root->AddComponent<Engine::Canvas>();
  auto scaler = root->AddComponent<Engine::CanvasScaler>();   // 720 x 1280 reference
  scaler->m_matchWidthOrHeight = 1.0f;                         // follow the height
  // END canvas.h
  root->AddComponent<Engine::RectTransform>();
  auto area = MakeImage("Area", root, {0, 0}, {200, 200});
  auto touch = area->AddComponent<TouchArea>();
  Engine::Input::QueueDown(0, {360.0f, 640.0f});
  world.Step();
  EXPECT_TRUE(touch->m_held);
  Engine::Input::QueueUp(0);
  world.Step();
  EXPECT_FALSE(touch->m_held);
}

TEST_F(UiHeaderExamples, RegisteredMethodIsFoundOnItsComponent) {
  auto button = Engine::GameObject::Create("Upgrade Size");
  auto upgrade = button->AddComponent<UpgradeButton>();
  // BEGIN bound_event.h
  Engine::MethodRegistry::Register("OnButtonPress", &UpgradeButton::OnButtonPress);
  // END bound_event.h
  EXPECT_TRUE(Engine::MethodRegistry::Has(*upgrade, "OnButtonPress"));
}

TEST_F(UiHeaderExamples, DrawListIsBuiltFromTheCanvasAndSubmittedToTheRenderer) {
  Engine::RenderContext context;
  if (auto r = context.Open({.headless = true, .size = {720, 1280}}); !r) GTEST_SKIP() << r.Error();
  Engine::Renderer renderer;
  ASSERT_TRUE(renderer.Init());
  MakeImage("Panel", MakeCanvas(), {0, 0}, {100, 100});
  world.Step();
  renderer.BeginFrame(context.ScreenSize());
  // BEGIN draw_list.h
  Engine::UiDrawList list;
  Engine::BuildUiDrawList(list);
  Engine::SubmitUiDrawList(list, renderer);   // platform/ui/ui_render.h
  // END draw_list.h
  renderer.RenderOverlay();
  renderer.EndFrame();
  EXPECT_NEAR(list.Area(), 100.0 * 100.0, 1.0);
  EXPECT_EQ(renderer.Stats().overlayTriangles, 2);
}

}  // namespace
}  // namespace HeaderExamples
