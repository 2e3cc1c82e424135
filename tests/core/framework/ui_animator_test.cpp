#include "core/ui/ui_animator.h"

#include <gtest/gtest.h>

#include "fake_animator.h"
#include "platform/scene/test_world.h"

namespace {

using FrameworkTest::FakeAnimator;
using PlumekCore::UI::UIAnimator;

class UIAnimatorTest : public ::testing::Test {
protected:
  void SetUp() override {
    Engine::GameObject* object = world.CreateDetached("Panel");
    controller = object->AddComponent<FakeAnimator>();
    animator = object->AddComponent<UIAnimator>();
    animator->AddState("Intro");
    animator->AddState("Idle");
    animator->AddState("Intro");  // already there: not added twice
    world.PlaceInScene(world.ActiveScene(), {object});
  }
  Engine::TestWorld world;
  FakeAnimator* controller = nullptr;
  UIAnimator* animator = nullptr;
};

TEST_F(UIAnimatorTest, TracksRequestedStatesAndTheControllersOwnTransitions) {
  EXPECT_EQ(animator->GetAnimationList().size(), 2u);
  EXPECT_EQ(animator->GetAnimator(), controller) << "taken from the same object";
  int finished = 0;
  ASSERT_TRUE(animator->PlayAnimation("Intro", [&] { ++finished; }, 0.0f, false));
  world.Step(1);
  EXPECT_EQ(animator->GetCurrentAnim(), "Intro");
  EXPECT_FALSE(animator->PlayAnimation("Intro", nullptr, 0.0f, true)) << "already playing";
  EXPECT_FALSE(animator->PlayAnimation("Missing", nullptr, 0.0f, false));

  controller->Enter("Idle");  // the controller's own transition ends Intro
  world.Step(1);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(animator->GetCurrentAnim(), "Idle");
  world.Step(3);
  EXPECT_EQ(finished, 1) << "the finishing callback runs once";
}

TEST_F(UIAnimatorTest, RelativeStatesOffsetFromWhereTheObjectStood) {
  animator->GetAnimationList()[1].isPositionRelative = true;
  animator->GetTransform().SetLocalPosition({10.0f, 0.0f, 0.0f});
  ASSERT_TRUE(animator->PlayAnimation("Idle", nullptr, 0.0f, false));
  animator->GetTransform().SetLocalPosition({0.0f, 2.0f, 0.0f});  // what the clip writes
  world.Step(1);
  EXPECT_EQ(animator->GetTransform().LocalPosition(), glm::vec3(10.0f, 2.0f, 0.0f));
}

TEST_F(UIAnimatorTest, DisablingAndEnablingSwitchesTheControllerAndResumes) {
  ASSERT_TRUE(animator->PlayAnimation("Idle", nullptr, 0.0f, false));
  world.Step(1);
  controller->SetTime(0.25f);
  world.Step(1);
  animator->SetEnabled(false);
  EXPECT_FALSE(controller->IsEnabled());
  controller->Enter("Intro");
  animator->SetEnabled(true);
  EXPECT_TRUE(controller->IsEnabled());
  EXPECT_EQ(controller->m_info.shortNameHash, controller->NameHash("Idle")) << "resumed where it was";
  EXPECT_FLOAT_EQ(controller->m_info.normalizedTime, 0.25f);
  EXPECT_THROW(animator->ChangeAnimaState(5, "X"), Engine::IndexError);
}

}  // namespace
