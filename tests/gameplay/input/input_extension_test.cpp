/*
 * Presses a pointer on a 720 x 1280 screen and checks that unescaledMousePosition divides both
 * pixel coordinates by the width: 360 / 720 = 0.5 and 1080 / 720 = 1.5.
 */
#include "gameplay/input/input_extension.h"

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/testing/test_world.h"

namespace {

TEST(InputExtensionTest, BothAxesAreInScreenWidths) {
  Engine::TestWorld world;
  world.AddSystem<Engine::InputSystem>();
  Engine::Screen::SetSize(720, 1280);
  Engine::Input::QueueDown(0, {360.0f, 1080.0f});
  world.Step(1);
  const glm::vec2 p = InputExtension::unescaledMousePosition();
  EXPECT_FLOAT_EQ(p.x, 0.5f);
  EXPECT_FLOAT_EQ(p.y, 1.5f) << "the height is divided by the width too";
}

}  // namespace
