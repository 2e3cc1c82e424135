// The usage block at the top of the pattern movement header, compiled and run as it is written
// there. The block sits verbatim between BEGIN and END markers naming its header.
#include <gtest/gtest.h>

#include "gameplay/pattern/pattern_movement.h"
#include "platform/testing/test_world.h"
#include "tests/platform/scene/header_examples.h"

namespace HeaderExamples {
namespace {

TEST(PatternHeaderExamplesTest, EveryBlockHereIsTheOneItsHeaderShows) {
  EXPECT_EQ(BlocksMissingFromHeaders(CONVEYOR_SOURCE_DIR, "tests/gameplay/pattern/header_examples_test.cpp", "gameplay/pattern"),
            std::vector<std::string>{});
}

class Mover {
public:
  explicit Mover(const Engine::Ref<PlumekGameplay::PatternMovement>& movement) {
    // BEGIN pattern_movement.h
    movement->Play([this](float overshoot) { OnMoved(overshoot); }, 0.0f, 1.0f);   // one pass plus m_loops repeats
    // END pattern_movement.h
  }
  void OnMoved(float overshoot) { m_overshoots.push_back(overshoot); }
  std::vector<float> m_overshoots;
};

TEST(PatternHeaderExamplesTest, OnePassEndsWithOneCallbackAtTheEndValue) {
  Engine::TestWorld world{0.25f};
  auto movement = Engine::GameObject::Create("Mover")->AddComponent<PlumekGameplay::PatternMovement>();
  movement->m_type = PlumekGameplay::PatternMovement::TYPE::POSITION;
  movement->m_initial = {0, 0, 0};
  movement->m_end = {1, 0, 0};
  movement->m_duration = 1.0f;
  movement->m_curve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
  Mover mover(movement);
  world.StepSeconds(2.0);
  ASSERT_EQ(mover.m_overshoots.size(), 1u);
  EXPECT_GE(mover.m_overshoots[0], 0.0f);
  EXPECT_FLOAT_EQ(movement->GetTransform().LocalPosition().x, 1.0f);
}

}  // namespace
}  // namespace HeaderExamples
