/*
 * Checks the counter that makes one red and one blue bar from a template and refreshes them each
 * frame from the static colour counts. The colours are drawn at random from a pool, so either bar
 * may come first and tests look bars up by tag. Each bar's current tag decides which count it
 * shows, and a tag without a count stops that frame's update.
 */
#include "game/cube_counter_ui.h"

#include <gtest/gtest.h>

#include <set>

#include "game/cube_counter_bar.h"
#include "game/cube_point_manager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/testing/test_world.h"
#include "platform/scene/time.h"
#include "platform/ui/graphic.h"

namespace {

// Sets up a bar template and a counter that has not yet run a frame, so each test chooses when the
// bars are made.
class CubeCounterUITest : public ::testing::Test {
protected:
  CubeCounterUITest() {
    barTemplate = world.CreateTemplateObject("CubeCounterBar");
    barTemplate->GetTransform().SetPosition({5.0f, 6.0f, 0.0f});
    auto scale = world.CreateTemplateObject("ScaleBar");
    scale->GetTransform().SetParent(&barTemplate->GetTransform());
    scale->AddComponent<Engine::Image>();
    barTemplate->AddComponent<CubeCounterBar>()->scaleBar = scale;
    counterObject = Engine::GameObject::Create("CubeCounters");
    // Placed away from the origin so that a bar moved along with its new parent would be noticed.
    counterObject->GetTransform().SetPosition({1.0f, 1.0f, 0.0f});
    counter = counterObject->AddComponent<CubeCounterUI>();
    counter->voxelBar = barTemplate;
  }
  CubeCounterBar& Bar(size_t i) { return *counter->bars.at(i)->GetComponent<CubeCounterBar>(); }
  float Fill(size_t i) { return Bar(i).scaleBar->GetTransform().LocalScale().x; }
  // Any tag not on the first bar gives 1, so ask only for a tag that one of the two bars carries.
  size_t IndexOf(const std::string& tag) { return counter->bars.at(0)->Tag() == tag ? 0 : 1; }

  Engine::TestWorld world;
  Engine::Ref<Engine::GameObject> barTemplate;
  Engine::Ref<Engine::GameObject> counterObject;
  Engine::Ref<CubeCounterUI> counter;
};

TEST_F(CubeCounterUITest, FirstFrameMakesARedAndABlueBarUnderTheCounter) {
  world.Step(1);
  ASSERT_EQ(counter->bars.size(), 2u);
  std::set<std::string> tags;
  for (size_t i = 0; i < 2; ++i) {
    Engine::GameObject& bar = *counter->bars[i];
    tags.insert(bar.Tag());
    EXPECT_EQ(bar.GetTransform().Parent(), &counterObject->GetTransform());
    // The parent stands at (1, 1, 0), yet the world position stays that of the template.
    EXPECT_EQ(bar.GetTransform().Position(), (glm::vec3{5.0f, 6.0f, 0.0f})) << "keeps the template's placement";
    Engine::Color tint;
    ASSERT_TRUE(CubeCounterBar::TintOf(bar.Tag(), tint));
    // The tint is read through the copy's own scaleBar reference, as set up by the first frame.
    EXPECT_EQ(Bar(i).scaleBar->GetComponent<Engine::Image>()->m_color, tint);
  }
  EXPECT_EQ(tags, (std::set<std::string>{"Red", "Blue"}));
  EXPECT_TRUE(counter->colourBarPool.empty());
  EXPECT_EQ(counter->ReturnRandomStringName(), "Blue") << "an empty pool answers Blue";
  world.Step(3);
  EXPECT_EQ(counter->bars.size(), 2u) << "made once";
}

TEST_F(CubeCounterUITest, BothOrdersOfTheColoursHappen) {
  std::set<std::string> firsts;
  for (uint64_t seed = 1; seed <= 16; ++seed) {
    Engine::Random::Seed(seed);
    // Used without a scene object or a frame: the pool is already filled, and one draw leaves one
    // of its two colours.
    CubeCounterUI pool;
    firsts.insert(pool.ReturnRandomStringName());
    EXPECT_EQ(pool.colourBarPool.size(), 1u);
  }
  // Sixteen seeds must between them give each colour first at least once; a fixed order would
  // leave one name in the set.
  EXPECT_EQ(firsts, (std::set<std::string>{"Red", "Blue"}));
}

TEST_F(CubeCounterUITest, BarsFollowTheColourCountsEveryFrame) {
  world.Step(1);
  for (int i = 0; i < 7; ++i) CubePointManager::AssgineCubePoints("Red");
  // More than the 20 cubes that fill a bar, so blue must stop at 1.0.
  for (int i = 0; i < 25; ++i) CubePointManager::AssgineCubePoints("Blue");
  world.Step(1);
  EXPECT_FLOAT_EQ(Fill(IndexOf("Red")), 0.35f);
  EXPECT_FLOAT_EQ(Fill(IndexOf("Blue")), 1.0f);
  // Counts add up across frames: 7 + 3 = 10 red cubes, half a bar.
  for (int i = 0; i < 3; ++i) CubePointManager::AssgineCubePoints("Red");
  world.Step(1);
  EXPECT_FLOAT_EQ(Fill(IndexOf("Red")), 0.5f);

  // Retagged as another counted colour, a bar shows that colour's count.
  CubePointManager::AssgineCubePoints("Grey");
  // The bar is found under its old tag here and under its new one below; one grey cube is 1/20 =
  // 0.05.
  counter->bars[IndexOf("Blue")]->SetTag("Grey");
  world.Step(1);
  EXPECT_FLOAT_EQ(Fill(IndexOf("Grey")), 0.05f);
  EXPECT_EQ(Engine::Log::ErrorCount(), 0);
}

TEST_F(CubeCounterUITest, UncountedTagLogsAndSkipsTheRestOfTheFrame) {
  world.Step(1);
  counter->bars[0]->SetTag("Green");
  // Both colours get 4 cubes because the second bar may be either one, and it would show 0.2 in
  // both cases.
  for (int i = 0; i < 4; ++i) {
    CubePointManager::AssgineCubePoints("Red");
    CubePointManager::AssgineCubePoints("Blue");
  }
  world.Step(1);
  EXPECT_EQ(Engine::Log::ErrorCount(), 1);
  EXPECT_NE(Engine::Log::LastError().find("NO TAG ASSIGNED TO BARS"), std::string::npos);
  EXPECT_EQ(Fill(1), 0.0f) << "the second bar is not updated either: 4 cubes would show 0.2";

  // Now the bad tag comes second, so the first bar is updated before the error ends the frame.
  counter->bars[0]->SetTag("Red");
  counter->bars[1]->SetTag("Green");
  world.Step(1);
  EXPECT_FLOAT_EQ(Fill(0), 0.2f) << "bars before the bad one are updated";
  // The count runs on from the first failure, so this frame added one error.
  EXPECT_EQ(Engine::Log::ErrorCount(), 2);
}

}  // namespace
