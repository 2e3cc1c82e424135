/*
 * Checks the conversion of viewport, screen and world points into canvas positions measured from
 * the canvas centre. The fixture's canvas fills a 720 by 1280 screen, so results range over plus
 * or minus 360 and 640. World points additionally need a camera tagged as the main one, which just
 * the last test creates.
 */
#include "gameplay/utilities/canvas_positioning_extensions.h"

#include <gtest/gtest.h>

#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/testing/test_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace {

class CanvasPositioningTest : public ::testing::Test {
protected:
  CanvasPositioningTest() {
    Engine::Screen::SetSize(720, 1280);
    auto go = Engine::GameObject::Create("Canvas");
    go->AddComponent<Engine::RectTransform>();
    canvas = go->AddComponent<Engine::Canvas>();
  }
  Engine::TestWorld world;
  Engine::Ref<Engine::Canvas> canvas;
};

TEST_F(CanvasPositioningTest, ViewportAndScreenPoints) {
  EXPECT_EQ(CanvasPositioningExtensions::ViewportToCanvasPosition(*canvas, {0.5f, 0.5f, 0}), glm::vec3(0, 0, 0));
  EXPECT_EQ(CanvasPositioningExtensions::ViewportToCanvasPosition(*canvas, {1, 1, 7}), glm::vec3(360, 640, 0));
  // Each axis is (v - 0.5) * size: (0.25 - 0.5) * 1280 = -320. The depth is dropped, as the 7 in
  // the case above shows.
  EXPECT_EQ(CanvasPositioningExtensions::ViewportToCanvasPosition(*canvas, {0, 0.25f, 0}), glm::vec3(-360, -320, 0));
  EXPECT_EQ(CanvasPositioningExtensions::ScreenToCanvasPosition(*canvas, {720, 0, 0}), glm::vec3(360, -640, 0));
}

TEST_F(CanvasPositioningTest, WorldPointsThroughTheMainCamera) {
  auto cam = Engine::GameObject::Create("Camera");
  // The conversion takes no camera argument, so the tag is what lets it find this one.
  cam->SetTag("MainCamera");
  cam->AddComponent<Engine::Camera>();
  cam->GetTransform().SetPosition({0, 0, -10});
  glm::vec3 centre = CanvasPositioningExtensions::WorldToCanvasPosition(*canvas, {0, 0, 0});
  EXPECT_NEAR(centre.x, 0.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 0.0f, 1e-3f);
  glm::vec3 right = CanvasPositioningExtensions::WorldToCanvasPosition(*canvas, {1, 0, 0});
  EXPECT_GT(right.x, 0.0f);
  // Only the depth is predictable; x and y are random, so they are left unchecked.
  glm::vec3 random = CanvasPositioningExtensions::GetRandomVisableWorldPoint(3.0f);
  EXPECT_FLOAT_EQ(random.z, 3.0f);
}

}  // namespace
