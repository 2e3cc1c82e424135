/*
 * Checks that a camera is moved so a world-space box appears between a top and a bottom inset on
 * screen. Each test builds the camera and fit component, steps the world to apply the fit, then
 * projects the box's eight corners back to pixel rows and compares them with the band. The second
 * test also changes the screen size and safe area on one camera, to show that fits start from the
 * original placement and do not build up.
 */
#include "gameplay/utilities/camera_band_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"

namespace {

using PlumekGameplay::CameraBandFit;

// Rows (pixels from the top) of the box's corners as `camera` shows them.
std::pair<float, float> RowsOf(const Engine::Camera& camera, glm::vec3 lo, glm::vec3 hi) {
  // Both start at the opposite extreme, so the first corner replaces them.
  float top = std::numeric_limits<float>::max(), bottom = -top;
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i pick low or high per axis: i = 5 is binary 101, which takes high x,
    // low y and high z.
    const glm::vec3 p{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
    // Screen points count from the bottom, so the height is subtracted to get rows from the top.
    const float row = static_cast<float>(Engine::Screen::Height()) - camera.WorldToScreenPoint(p).y;
    top = std::min(top, row), bottom = std::max(bottom, row);
  }
  return {top, bottom};
}

// A camera 10 units up and 8 back looking down at 50 degrees, a box around the origin, and a band
// 200 pixels under the top and 250 over the bottom (no canvas: the insets are pixels).
struct Rig {
  explicit Rig(glm::vec3 lo, glm::vec3 hi) {
    auto eye = Engine::GameObject::Create("Camera");
    eye->GetTransform().SetPosition(PLACED);
    eye->GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3{50.0f, 0.0f, 0.0f})));
    camera = eye->AddComponent<Engine::Camera>();
    camera->m_fieldOfView = 45.0f;
    fit = eye->AddComponent<CameraBandFit>();
    fit->m_boxMin = lo, fit->m_boxMax = hi;
    fit->m_topInset = 200.0f, fit->m_bottomInset = 250.0f;
  }
  static constexpr glm::vec3 PLACED{0.0f, 10.0f, -8.0f};
  Engine::Ref<Engine::Camera> camera;
  Engine::Ref<CameraBandFit> fit;
};

TEST(CameraBandFitTest, KeepsTheBoxInsideTheBandBackingAwayOnlyWhenItMust) {
  struct Case {
    const char* what;
    int width, height;
    glm::vec3 lo, hi;
    bool backs;       // moves back along its view
    bool fillsBand;   // the box then spans the band from edge to edge
  };
  const Case cases[] = {
      {"inside already: stays", 720, 1280, {-1, 0, -1}, {1, 1, 1}, false, false},
      {"too tall for a wide band: backs away", 1280, 720, {-1, 0, -4}, {1, 2, 6}, true, true},
      {"short but low: only lifts", 720, 1280, {-1, 0, -9}, {1, 0.5f, -8}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::TestWorld world;
    Engine::Screen::SetSize(c.width, c.height);
    Rig rig(c.lo, c.hi);
    // Must be measured before the step, which is what moves the camera.
    const auto [topBefore, bottomBefore] = RowsOf(*rig.camera, c.lo, c.hi);
    world.Step();
    const glm::vec3 moved = rig.camera->GetTransform().Position() - Rig::PLACED;
    const glm::vec3 forward = rig.camera->GetTransform().Forward();
    const auto [top, bottom] = RowsOf(*rig.camera, c.lo, c.hi);
    // On a 720-pixel-high screen the band runs from row 200 to row 470, on a 1280 one from 200 to
    // 1030.
    const float bandTop = 200.0f, bandBottom = static_cast<float>(c.height) - 250.0f;
    EXPECT_GE(top, bandTop - 0.5f);
    EXPECT_LE(bottom, bandBottom + 0.5f);
    const bool wasInside = topBefore >= bandTop && bottomBefore <= bandBottom;
    if (wasInside) {
      EXPECT_EQ(moved, glm::vec3(0.0f));
    }
    // Movement along the view is negative when the camera backs away. Shifting across the view
    // gives about zero, so the low box can be brought into the band without counting as backing.
    EXPECT_EQ(glm::dot(moved, forward) < -1e-3f, c.backs) << "moved " << glm::dot(moved, forward) << " along the view";
    EXPECT_LE(glm::dot(moved, forward), 1e-3f) << "never closer";
    // Backing away stops as soon as the box fits, so a box that was too tall ends up touching both
    // edges within half a pixel.
    if (c.fillsBand) {
      EXPECT_NEAR(top, bandTop, 0.5f);
      EXPECT_NEAR(bottom, bandBottom, 0.5f);
    }
  }
}

TEST(CameraBandFitTest, ANewScreenSizeFitsAgainFromThePlacementAndKeepsAnOffsetGivenMeanwhile) {
  Engine::TestWorld world;
  Engine::Screen::SetSize(720, 1280);
  const glm::vec3 lo{-1, 0, -2}, hi{1, 1.5f, 3};
  Rig rig(lo, hi);
  world.Step();
  EXPECT_EQ(rig.camera->GetTransform().Position(), Rig::PLACED) << "the tall screen shows the box in its band";
  const glm::vec3 shake{0.1f, -0.05f, 0.02f};
  // Stands for another script displacing the camera after the first fit; the next fit must carry
  // this offset over instead of taking it as the new placement.
  rig.camera->GetTransform().SetPosition(Rig::PLACED + shake);
  Engine::Screen::SetSize(1280, 720);
  world.Step();
  const glm::vec3 wide = rig.fit->FittedPosition(Rig::PLACED);
  EXPECT_GT(glm::distance(wide, Rig::PLACED), 1.0f);
  // The offset is added to the fitted position unchanged. Returning to the tall screen afterwards
  // must give the placement plus the same offset, with nothing left from the wide fit.
  EXPECT_NEAR(glm::distance(rig.camera->GetTransform().Position(), wide + shake), 0.0f, 1e-4f);
  Engine::Screen::SetSize(720, 1280);
  world.Step();
  EXPECT_NEAR(glm::distance(rig.camera->GetTransform().Position(), Rig::PLACED + shake), 0.0f, 1e-4f);

  // A notch takes 150 pixels off the top of the safe area: the band starts that much lower.
  rig.camera->GetTransform().SetPosition(Rig::PLACED);  // the shake is over
  // The area reaches up to 1130 of 1280 pixels, so the top inset starts at row 150 and the band
  // becomes 350 to 1030.
  Engine::Screen::SetSafeArea({{0.0f, 0.0f}, {720.0f, 1130.0f}});
  world.Step();
  EXPECT_NE(rig.camera->GetTransform().Position(), Rig::PLACED);
  const auto [top, bottom] = RowsOf(*rig.camera, lo, hi);
  EXPECT_GE(top, 150.0f + 200.0f - 0.5f);
  EXPECT_LE(bottom, 1280.0f - 250.0f + 0.5f);
}

}  // namespace
