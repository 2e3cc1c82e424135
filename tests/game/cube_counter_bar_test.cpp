/*
 * Checks a bar that takes its colour from its object's tag and its fill from a cube count. The
 * tint goes to the image on a child object, and the fill is that child's x scale.
 */
#include "game/cube_counter_bar.h"

#include <gtest/gtest.h>

#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/testing/test_world.h"
#include "platform/ui/graphic.h"

namespace {

// Holds one bar wired by hand to its scale child.
class CubeCounterBarTest : public ::testing::Test {
protected:
  CubeCounterBarTest() {
    auto object = Engine::GameObject::Create("Bar");
    auto scale = Engine::GameObject::Create("ScaleBar", &object->GetTransform());
    image = scale->AddComponent<Engine::Image>();
    // A start colour that matches none of the tints, so a colour left unchanged can be told from
    // one that was assigned.
    image->m_color = {0.3f, 0.3f, 0.3f, 0.3f};
    bar = object->AddComponent<CubeCounterBar>();
    bar->scaleBar = scale;
  }
  float Fill() const { return image->GetTransform().LocalScale().x; }

  Engine::TestWorld world;
  Engine::Ref<Engine::Image> image;
  Engine::Ref<CubeCounterBar> bar;
};

TEST_F(CubeCounterBarTest, EachColourTagTintsTheBar) {
  struct Case {
    const char* tag;
    Engine::Color tint;
  };
  const Case cases[] = {{"Red", {1, 0, 0, 1}},
                        {"Blue", {0, 0, 1, 1}},
                        {"Grey", {0.5f, 0.5f, 0.5f, 1}},
                        {"White", {1, 1, 1, 1}},
                        {"Black", {0, 0, 0, 1}}};
  for (const Case& c : cases) {
    bar->GetGameObject().SetTag(c.tag);
    bar->AssignColour();
    EXPECT_EQ(image->m_color, c.tint) << c.tag;
  }
  EXPECT_EQ(Engine::Log::ErrorCount(), 0);
}

// An unknown tag must leave the image as it was and log exactly one error.
TEST_F(CubeCounterBarTest, OtherTagLogsAndKeepsTheColour) {
  bar->GetGameObject().SetTag("Green");
  bar->AssignColour();
  EXPECT_EQ(image->m_color, (Engine::Color{0.3f, 0.3f, 0.3f, 0.3f}));
  EXPECT_EQ(Engine::Log::ErrorCount(), 1);
  EXPECT_NE(Engine::Log::LastError().find("NO TAG ASSIGNED TO BARS"), std::string::npos);
}

TEST_F(CubeCounterBarTest, TwentyCubesFillABar) {
  // Fill is count / 20 held between 0 and 1: 7 gives 0.35, 25 stays at 1 and -3 stays at 0.
  const std::pair<int, float> cases[] = {{0, 0.0f}, {7, 0.35f}, {10, 0.5f}, {19, 0.95f},
                                         {20, 1.0f}, {25, 1.0f}, {-3, 0.0f}};
  for (auto [count, fill] : cases) {
    bar->UpdateBar(count);
    EXPECT_FLOAT_EQ(Fill(), fill) << count << " cubes";
    // Only x may change, or the bar would grow in height as well.
    EXPECT_EQ(image->GetTransform().LocalScale().y, 1.0f);
    EXPECT_EQ(image->GetTransform().LocalScale().z, 1.0f);
  }
}

}  // namespace
