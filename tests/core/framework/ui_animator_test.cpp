/*
 * Tests the UI animator, which plays registered states on an animation controller and reports when
 * they end. The fixture puts both components on one panel, registers two states and places the
 * object in a world that has the animation system. Tests then start states, step time and compare
 * what the controller plays with what the UI animator reports. The last test builds its own world,
 * with the controller on another object.
 */
#include "core/ui/ui_animator.h"

#include <gtest/gtest.h>

#include "../../platform/scene/header_examples.h"
#include "panel_controller.h"
#include "platform/animation/animation_system.h"
#include "platform/scene/log.h"
#include "platform/testing/test_world.h"

namespace {

using Engine::Animator;
using PlumekCore::UI::UIAnimator;

class UIAnimatorTest : public ::testing::Test {
protected:
  void SetUp() override {
    world.AddSystem<Engine::AnimationSystem>();
    auto object = world.CreateDetached("Panel");
    controller = object->AddComponent<Animator>();
    controller->SetController(FrameworkTest::PanelController());
    animator = object->AddComponent<UIAnimator>();
    animator->AddState("Intro");
    animator->AddState("Idle");
    animator->AddState("Intro");  // already there: not added twice
    world.PlaceInScene(world.ActiveScene(), {object});
  }
  // Asks the controller directly, so a test can tell what really plays from what the UI animator
  // believes.
  bool Plays(const std::string& state) const { return controller->GetCurrentAnimatorStateInfo(0).IsName(state); }

  Engine::TestWorld world;
  // This is the engine's Animator; the member called animator is the UIAnimator that drives it.
  Engine::Ref<Animator> controller;
  Engine::Ref<UIAnimator> animator;
};

// A closing panel as a pop-up would have it: plays its outro, then finishes once.
class ClosingPanel : public Engine::Component {
public:
  Engine::Ref<UIAnimator> animator;
  int m_finished = 0;
  void Close() {
    // BEGIN core/ui/ui_animator.h
    animator->AddState("Outro");
    animator->PlayAnimation("Outro", [this] { Finish(); }, 0.0f, false);
    // END core/ui/ui_animator.h
  }
  void Finish() { ++m_finished; }
};

TEST_F(UIAnimatorTest, HeaderExamplePlaysTheOutroAndFinishesOnce) {
  EXPECT_EQ(HeaderExamples::BlocksMissingFromHeaders(CONVEYOR_SOURCE_DIR, "tests/core/framework/ui_animator_test.cpp", ""),
            std::vector<std::string>{});
  auto panel = animator->GetGameObject().AddComponent<ClosingPanel>();
  panel->animator = animator;
  panel->Close();
  EXPECT_TRUE(Plays("Outro"));
  // Steps well past the end of the outro, so a callback that fired again would push the count
  // above 1.
  world.StepSeconds(2.0);
  EXPECT_EQ(panel->m_finished, 1);
}

TEST_F(UIAnimatorTest, TracksRequestedStatesAndTheControllersOwnTransitions) {
  EXPECT_EQ(animator->GetAnimationList().size(), 2u);
  EXPECT_EQ(animator->GetAnimator(), controller) << "taken from the same object";
  int finished = 0;
  ASSERT_TRUE(animator->PlayAnimation("Intro", [&] { ++finished; }, 0.0f, false));
  EXPECT_TRUE(Plays("Intro"));
  world.Step(1);
  EXPECT_EQ(animator->GetCurrentAnim(), "Intro");
  EXPECT_FALSE(animator->PlayAnimation("Intro", nullptr, 0.0f, true)) << "already playing";
  EXPECT_FALSE(animator->PlayAnimation("Missing", nullptr, 0.0f, false)) << "not registered";

  // With the single frame above, about 0.92 s have passed here and about 1.12 s after the next
  // step, so the end of Intro falls between the two checks.
  world.StepSeconds(0.9);
  EXPECT_EQ(finished, 0);
  world.StepSeconds(0.2);  // Intro ends and the controller goes on to Idle by itself
  EXPECT_TRUE(Plays("Idle"));
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(animator->GetCurrentAnim(), "Idle");
  world.StepSeconds(2.0);
  EXPECT_EQ(finished, 1) << "the finishing callback runs once";
}

TEST_F(UIAnimatorTest, RelativeStatesOffsetFromWhereTheObjectStood) {
  // Index 1 is Idle, as the repeated Intro was not added. The list holds the animator's own
  // entries, so the flag set here applies to the play below.
  animator->GetAnimationList()[1].isPositionRelative = true;
  // Moved before playing, since the position at the start is the offset: (10, 0, 0) plus the
  // clip's (0, 2, 0) gives (10, 2, 0).
  animator->GetTransform().SetLocalPosition({10.0f, 0.0f, 0.0f});
  ASSERT_TRUE(animator->PlayAnimation("Idle", nullptr, 0.0f, false));
  world.Step(3);  // the clip holds (0, 2, 0); the animator adds where the object stood
  EXPECT_EQ(animator->GetTransform().LocalPosition(), glm::vec3(10.0f, 2.0f, 0.0f));
}

TEST_F(UIAnimatorTest, DisablingAndEnablingSwitchesTheControllerAndResumes) {
  ASSERT_TRUE(animator->PlayAnimation("Idle", nullptr, 0.0f, false));
  world.StepSeconds(0.25);
  const float before = controller->GetCurrentAnimatorStateInfo(0).normalizedTime;
  animator->SetEnabled(false);
  EXPECT_FALSE(controller->Enabled());
  // Puts the controller in another state while disabled, so finding Idle later proves that
  // enabling restored it and that it was not simply left there.
  controller->Play("Rest", 0, 0.0f);
  animator->SetEnabled(true);
  EXPECT_TRUE(controller->Enabled());
  EXPECT_TRUE(Plays("Idle")) << "resumed in its state";
  // Resumed at the time last read, one frame before the advance that followed it.
  EXPECT_NEAR(controller->GetCurrentAnimatorStateInfo(0).normalizedTime, before, 1.0f / 60.0f + 1e-4f);
  // Only indices 0 and 1 exist, so 5 is out of range and throws.
  EXPECT_THROW(animator->ChangeAnimaState(5, "X"), Engine::IndexError);
}

TEST_F(UIAnimatorTest, StateTheControllerLacksFinishesAtOnce) {
  animator->AddState("Gone");
  const int errorsBefore = Engine::Log::ErrorCount();
  int finished = 0;
  // Returns true because the state is registered here, although the controller has no such state.
  // The callback runs inside the call, before any frame is stepped.
  EXPECT_TRUE(animator->PlayAnimation("Gone", [&] { ++finished; }, 0.0f, false));
  EXPECT_EQ(finished, 1) << "nothing would ever end it";
  EXPECT_EQ(Engine::Log::ErrorCount(), errorsBefore + 1) << "the controller names the missing state";
  world.Step(2);
  EXPECT_EQ(finished, 1);
}

// The panel has an Animator of its own, which would be taken if the field were empty.
TEST(UIAnimatorFieldTest, DesignerAnimatorIsKeptOverTheOneOnTheObject) {
  Engine::TestWorld world;
  auto other = world.CreateDetached("Other");
  auto designer = other->AddComponent<Animator>();
  auto object = world.CreateDetached("Panel");
  object->AddComponent<Animator>();
  auto animator = object->AddComponent<UIAnimator>();
  animator->m_animator = designer;
  world.PlaceInScene(world.ActiveScene(), {other, object});
  EXPECT_EQ(animator->GetAnimator(), designer);
  // The panel's own Animator still exists, yet the UI animator does not fall back to it.
  Engine::DestroyImmediate(other);
  EXPECT_EQ(animator->GetAnimator(), nullptr) << "a destroyed animator reads as none";
}

}  // namespace
