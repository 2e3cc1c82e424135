/*
 * Checks that a content canvas is inset to the screen's safe area at the bottom and the top, with
 * a switch for each edge, and that a background image without a sprite is switched off. The scene
 * sets the screen before it builds the objects. The tests look at the result after a step of the
 * world, so a case has to change the fitter's fields before that step.
 */
#include "core/ui/plumek_canvas.h"

#include <gtest/gtest.h>

#include "platform/input/screen.h"
#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"

namespace {

using Engine::GameObject;
using Engine::Ref;
using PlumekCore::UI::PlumekCanvas;

// A 720 x 1280 screen (scale 1: canvas units are pixels) with a content canvas under the root.
struct SafeAreaScene {
  Engine::TestWorld world;
  Ref<GameObject> content;
  Engine::Ref<PlumekCanvas> fitter;
  Ref<GameObject> background;

  explicit SafeAreaScene(Engine::Rect safeArea) {
    Engine::Screen::SetSize(720, 1280);
    Engine::Screen::SetSafeArea(safeArea);
    auto root = GameObject::Create("Root");
    root->AddComponent<Engine::Canvas>();
    content = GameObject::Create("Content", &root->GetTransform());
    auto canvas = content->AddComponent<Engine::Canvas>();
    background = GameObject::Create("Background", &content->GetTransform());
    fitter = content->AddComponent<PlumekCanvas>();
    fitter->m_canvas = canvas;
    fitter->m_backgroundImage = background->AddComponent<Engine::Image>();
  }
};

TEST(PlumekCanvasTest, ContentIsInsetToTheSafeAreaAtBottomAndTop) {
  struct Case {
    const char* name;
    Engine::Rect safe;
    bool useBottom, useTop;
    glm::vec2 offsetMin, offsetMax;
  };
  // A safe area is given as position and size, measured from the bottom. In "both edges cut" it
  // ends at 100 + 1130 = 1230, which leaves 50 of the 1280 at the top, hence offsetMax.y = -50.
  // With a cut at the top alone, the 80 left over there are not applied.
  const Case cases[] = {
      {"full screen", {{0, 0}, {720, 1280}}, true, true, {0, 0}, {0, 0}},
      {"both edges cut", {{0, 100}, {720, 1130}}, true, true, {0, 100}, {0, -50}},
      {"top only: nothing moves", {{0, 0}, {720, 1200}}, true, true, {0, 0}, {0, 0}},
      {"bottom switched off: stays on the parent's edge", {{0, 100}, {720, 1130}}, false, true, {0, 0}, {0, -50}},
      {"top switched off", {{0, 100}, {720, 1130}}, true, false, {0, 100}, {0, 0}},
  };
  for (const Case& c : cases) {
    SafeAreaScene scene(c.safe);
    scene.fitter->m_useBottomSafeArea = c.useBottom;
    scene.fitter->m_useTopSafeArea = c.useTop;
    scene.content->AddComponent<Engine::RectTransform>()->m_sizeDelta = {0, 0};  // on the parent's edges
    scene.world.Step(1);
    scene.fitter->OnCanvasHierarchyChanged();  // a second fit gives the same insets
    auto rect = scene.fitter->Rect();
    ASSERT_NE(rect, nullptr) << c.name;
    EXPECT_EQ(rect->m_anchorMin, glm::vec2(0, 0)) << c.name;
    EXPECT_EQ(rect->m_anchorMax, glm::vec2(1, 1)) << c.name;
    EXPECT_NEAR(rect->OffsetMin().y, c.offsetMin.y, 1e-3) << c.name;
    EXPECT_NEAR(rect->OffsetMax().y, c.offsetMax.y, 1e-3) << c.name;
    // The height must agree with the offsets: 1280 - 100 - 50 = 1130 with both edges, 1280 - 0 -
    // 50 = 1230 with the bottom switched off.
    EXPECT_NEAR(rect->GetRect().size.y, 1280 - c.offsetMin.y + c.offsetMax.y, 1e-3) << c.name;
  }
}

TEST(PlumekCanvasTest, BackgroundWithoutSpriteIsSwitchedOff) {
  SafeAreaScene scene({{0, 0}, {720, 1280}});
  scene.world.Step(1);
  EXPECT_FALSE(scene.background->ActiveSelf());
}

}  // namespace
