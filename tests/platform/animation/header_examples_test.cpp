// The usage blocks at the top of the animation headers, compiled and run as they are written there.
// Each block sits verbatim between BEGIN and END markers naming its header; only the scaffolding
// around it (the objects and values a block takes as given) is added here.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/animation/animation_curve.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/assets/assets.h"
#include "platform/scene/component_type.h"
#include "platform/scene/log.h"
#include "platform/testing/test_world.h"
#include "tests/platform/scene/header_examples.h"

namespace HeaderExamples {
namespace {

TEST(AnimationHeaderExamplesTest, EveryBlockHereIsTheOneItsHeaderShows) {
  EXPECT_EQ(BlocksMissingFromHeaders(CONVEYOR_SOURCE_DIR, "tests/platform/animation/header_examples_test.cpp", "platform/animation"),
            std::vector<std::string>{});
}

TEST(AnimationHeaderExamplesTest, EaseInOutIsAQuarterOfTheWayAtAQuarterOfTheTimeAsCommented) {
  // BEGIN animation_curve.h
  auto ease = Engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  float blend = ease.Evaluate(0.25f);          // 0.15625
  // END animation_curve.h
  EXPECT_NEAR(blend, 0.15625f, 1e-5f);
}

TEST(AnimationHeaderExamplesTest, SystemAdvancesTheConveyorObjectsAnimatorThroughItsStates) {
  const std::filesystem::path previousRoot = Engine::Assets::Root();
  Engine::Assets::SetRoot(std::filesystem::path(CONVEYOR_SOURCE_DIR) / "assets");
  {
    Engine::TestWorld world{0.1f};
    // BEGIN animation_system.h
    world.AddSystem<Engine::AnimationSystem>();
    Engine::RegisterAnimationComponents();   // so files can name "Engine.Animator"
    // END animation_system.h
    EXPECT_TRUE(Engine::ComponentRegistry::Find("Engine.Animator"));

    auto object = Engine::GameObject::Create("Conveyor Object");
    // BEGIN animator.h
    auto animator = object->AddComponent<Engine::Animator>();
    animator->SetController(Engine::LoadAnimatorController("Animations/ConveyorObject").ValueOr(nullptr));
    animator->SetTrigger("Play");                 // the transition on "Play" fires at the next advance
    animator->Play("Convert", 0, 0.0f);           // straight to a state, from its start
    auto info = animator->GetCurrentAnimatorStateInfo(0);
    if (info.IsName("Convert") && info.normalizedTime >= 1.0f) { /* played to its end */ }
    // END animator.h
    ASSERT_NE(animator->Controller(), nullptr);
    EXPECT_TRUE(info.IsName("Convert"));
    EXPECT_EQ(info.normalizedTime, 0.0f);
    Engine::LogCapture log;  // the clip ends by calling PrintEvent, which nothing here receives
    world.StepSeconds(5.0);
    EXPECT_TRUE(log.Contains("PrintEvent")) << log.Text();
    EXPECT_GE(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
  }
  Engine::Assets::SetRoot(previousRoot);
}

}  // namespace
}  // namespace HeaderExamples
