/*
 * Checks that the camera's viewport rectangle is shrunk and centred so that the picture keeps a
 * fixed width-to-height ratio on other screens. Each case gets a fresh world, sets the screen
 * size, adds the component and steps once before reading the rectangle as x, y, width and height.
 */
#include "gameplay/utilities/camera_auto_fit.h"

#include <gtest/gtest.h>

#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/testing/test_world.h"

namespace {

TEST(CameraAutoFitTest, KeepsTheReferenceAspectCentred) {
  struct Case {
    int width, height;
    glm::vec4 rect;
  };
  const float ref = PlumekGameplay::CameraAutoFit::REFERENCE_ASPECT;
  float wide = (1000.0f / 1000.0f) / ref;      // a square screen: bars left and right
  float tall = (500.0f / 1000.0f) / ref;       // narrower than the reference: bars above and below
  // With a ratio near 0.561, the square screen uses 0.561 of its width and starts at about 0.22.
  // The 500 by 1000 screen uses 0.5 / 0.561, about 0.891, of its height and starts at about 0.054.
  for (const Case& c : std::vector<Case>{{230, 410, {0, 0, 1, 1}},
                                         {1000, 1000, {(1 - 1 / wide) * 0.5f, 0, 1 / wide, 1}},
                                         {500, 1000, {0, (1 - tall) * 0.5f, 1, tall}}}) {
    Engine::TestWorld world;
    Engine::Screen::SetSize(c.width, c.height);
    if (c.width == 230) {
      // The reference ratio itself, to float precision.
      Engine::Screen::SetSize(56097174, 100000000);
    }
    auto go = Engine::GameObject::Create("Camera");
    auto camera = go->AddComponent<Engine::Camera>();
    go->AddComponent<PlumekGameplay::CameraAutoFit>();
    world.Step();
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(camera->m_viewportRect[i], c.rect[i], 1e-5f) << c.width << " " << i;
  }
}

}  // namespace
