/*
 * Drives a rocket bar through partly full, full and emptied states and checks the cue laid over
 * it. The test sets points on the manager and steps the world; the cue then changes the fill's
 * colour, the label's text and the bar's scale. Emptying goes through the bar's own button, so the
 * cue has to notice the change from the points alone.
 */
#include "game/rocket_ready_cue.h"

#include <gtest/gtest.h>

#include "game/game_manager.h"
#include "game/rocket_bar_ui.h"
#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"

namespace {

/// The game manager without its scene duties.
class CueQuietGameManager : public GameManager {
public:
  void OnFirstFrame() override {}

protected:
  void Init() override {}
};

// The bar as the heads-up display builds it: a fill with its RocketBarUI, a label, the cue on
// the bar.
class RocketReadyCueTest : public ::testing::Test {
protected:
  // Steps of 0.05 s make 12 frames equal one 0.6 s pulse.
  RocketReadyCueTest() : world(0.05f) {
    manager = Engine::GameObject::Create("GameManager")->AddComponent<CueQuietGameManager>();
    bar = Engine::GameObject::Create("RocketBar");
    auto fillObject = Engine::GameObject::Create("Fill", &bar->GetTransform());
    fill = fillObject->AddComponent<Engine::Image>();
    fill->m_color = orange;
    fillUI = fillObject->AddComponent<RocketBarUI>();
    label = Engine::GameObject::Create("Label", &bar->GetTransform())->AddComponent<Engine::Text>();
    label->SetText("ROCKET");
    cue = bar->AddComponent<RocketReadyCue>();
    cue->m_fill = fill;
    cue->m_label = label;
    cue->m_pulseSeconds = 0.6f;
  }
  // Exact comparison on purpose: the cue must put back the designed values themselves, with no
  // trace of the pulse left.
  bool AsDesigned() const {
    return fill->m_color == orange && label->GetText() == "ROCKET" && bar->GetTransform().LocalScale() == glm::vec3(1.0f);
  }

  const Engine::Color orange{1.0f, 0.48f, 0.11f, 1.0f};
  Engine::TestWorld world;
  CueQuietGameManager* manager = nullptr;
  Engine::Ref<Engine::GameObject> bar;
  Engine::Image* fill = nullptr;
  RocketBarUI* fillUI = nullptr;
  Engine::Text* label = nullptr;
  RocketReadyCue* cue = nullptr;
};

TEST_F(RocketReadyCueTest, OnlyAFullBarGlowsSwellsAndSaysSoAndThePressPutsItBack) {
  // 199.5 lies just under the maximum of 200, so rounding up to full would show here.
  for (float points : {0.0f, 100.0f, 199.5f}) {
    manager->rocketBarPoints = points;
    for (int frame = 0; frame < 12; ++frame) {
      world.Step(1);
      ASSERT_FALSE(cue->Ready()) << points;
      ASSERT_TRUE(AsDesigned()) << points << " points, frame " << frame;
    }
  }

  manager->rocketBarPoints = manager->rocketBarMaxPoints;
  float warmest = 0.0f, largest = 0.0f;
  for (int frame = 0; frame < 12; ++frame) {  // one pulse of 0.6 s
    world.Step(1);
    EXPECT_TRUE(cue->Ready());
    EXPECT_EQ(label->GetText(), "ROCKET READY");
    // The peak can fall on any frame of the pulse, so the extremes are collected over all 12
    // frames and judged afterwards.
    warmest = std::max(warmest, fill->m_color.g);
    largest = std::max(largest, bar->GetTransform().LocalScale().x);
  }
  EXPECT_GT(warmest, 0.85f) << "the fill reaches the ready colour once a pulse";
  EXPECT_GT(largest, 1.04f) << "and the bar swells";
  EXPECT_LT(largest, 1.07f) << "a little";

  fillUI->ButtonPressed();
  world.Step(1);
  EXPECT_FALSE(cue->Ready());
  EXPECT_TRUE(AsDesigned()) << "an emptied bar shows as before";
}

}  // namespace
