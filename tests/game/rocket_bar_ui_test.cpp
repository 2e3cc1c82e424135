/*
 * Checks how the rocket bar turns the game manager's points into a horizontal scale, and how its
 * button empties it. Points are written straight into the manager, a frame is stepped, and the
 * bar's transform is read back.
 */
#include "game/rocket_bar_ui.h"

#include <gtest/gtest.h>

#include <limits>

#include "game/game_manager.h"
#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"

namespace {

/// The game manager without its scene duties.
class RocketBarGameManager : public GameManager {
public:
  void OnFirstFrame() override {}

protected:
  void Init() override {}
};

class RocketBarUITest : public ::testing::Test {
protected:
  RocketBarUITest() {
    manager = Engine::GameObject::Create("GameManager")->AddComponent<RocketBarGameManager>();
    bar = Engine::GameObject::Create("RocketBar")->AddComponent<RocketBarUI>();
  }
  float Fill() const { return bar->GetTransform().LocalScale().x; }

  Engine::TestWorld world;
  // Declared after `world`, so both references are released before the world is torn down.
  Engine::Ref<RocketBarGameManager> manager;
  Engine::Ref<RocketBarUI> bar;
};

TEST_F(RocketBarUITest, FillIsPointsOverTheMaximumClampedAndTheButtonEmptiesIt) {
  // With the default maximum of 200, 1 point gives 0.005, while 250 is cut to 1 and -5 to 0.
  const std::pair<float, float> cases[] = {{0, 0}, {1, 0.005f}, {100, 0.5f}, {200, 1}, {250, 1}, {-5, 0}};
  for (auto [points, fill] : cases) {
    manager->rocketBarPoints = points;
    world.Step(1);
    EXPECT_FLOAT_EQ(Fill(), fill) << points << " points";
    EXPECT_EQ(bar->GetTransform().LocalScale().y, 1.0f);
  }
  manager->rocketBarPoints = 150.0f;
  manager->rocketBarMaxPoints = 300.0f;
  world.Step(1);
  EXPECT_FLOAT_EQ(Fill(), 0.5f) << "the scene's own maximum";

  bar->ButtonPressed();
  EXPECT_EQ(manager->rocketBarPoints, 0.0f);
  world.Step(1);
  EXPECT_EQ(Fill(), 0.0f) << "empty on the next frame";
}

TEST_F(RocketBarUITest, MaximumOfZeroGivesAFullOrEmptyBarNeverNaN) {
  // Plain division would give NaN for 0 / 0 and infinity for 3 / 0.
  EXPECT_EQ(RocketBarUI::Fill(0.0f, 0.0f), 0.0f);
  EXPECT_EQ(RocketBarUI::Fill(3.0f, 0.0f), 1.0f);
  EXPECT_EQ(RocketBarUI::Fill(std::numeric_limits<float>::quiet_NaN(), 200.0f), 0.0f);
}

}  // namespace
