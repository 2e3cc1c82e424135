/*
 * Checks the experience bar and its level labels, fed either by a manager's XP or directly through
 * SetValue. A gain moves the shown value towards its target over several frames, while a level-up,
 * a loss or a tiny gain shows without creeping. The tests compare the widget's follow value, and
 * in places the image's fill, after an exact number of frames. The manager is set up before the
 * widget is activated, so the widget can find it when it starts.
 */
#include "gameplay/experience/experience_widget.h"

#include <gtest/gtest.h>

#include "experience_rig.h"
#include "gameplay/experience/experience_manager.h"
#include "platform/testing/test_world.h"
#include "platform/ui/rect_transform.h"

namespace {

using PlumekGameplay::ExperienceManager;
using PlumekGameplay::ExperienceWidget;

// Frames of 0.03 s: one step of the bar per frame with the default delay.
class ExperienceWidgetTest : public ::testing::Test {
protected:
  ExperienceWidgetTest() : world(0.03f) {
    Engine::Ref<Engine::GameObject> go;
    MakeExperience<void>({100, 200, 300}, true, &go);
    go->SetActive(false);
    go->AddComponent<ExperienceManager>();
    go->SetActive(true);
    manager = ExperienceManager::Instance();
    auto ui = Engine::GameObject::Create("Widget");
    // Inactive until the labels, image, prefix and suffix are assigned, so the widget does not
    // start without them.
    ui->SetActive(false);
    widget = ui->AddComponent<ExperienceWidget>();
    auto label = [&](const char* name) {
      auto o = Engine::GameObject::Create(name, &ui->GetTransform());
      o->AddComponent<Engine::RectTransform>();
      return o->AddComponent<Engine::Text>();
    };
    widget->m_levelText = label("Level");
    widget->m_nextLevelText = label("Next");
    auto bar = Engine::GameObject::Create("Bar", &ui->GetTransform());
    bar->AddComponent<Engine::RectTransform>();
    image = bar->AddComponent<Engine::Image>();
    widget->m_progressImage = image;
    widget->m_prefix = "Lv";
    widget->m_suffix = "!";
    ui->SetActive(true);
  }
  // The shown fill after each of `frames` frames.
  std::vector<float> Fills(int frames) {
    std::vector<float> fills;
    for (int i = 0; i < frames; ++i) {
      world.Step();
      fills.push_back(widget->FollowValue());
    }
    return fills;
  }
  Engine::TestWorld world;
  Engine::Ref<ExperienceManager> manager;
  Engine::Ref<ExperienceWidget> widget;
  Engine::Ref<Engine::Image> image;
};

TEST_F(ExperienceWidgetTest, LabelsCountFromOne) {
  EXPECT_EQ(widget->m_levelText->GetText(), "Lv 1 !");
  EXPECT_EQ(widget->m_nextLevelText->GetText(), "Lv 2 !");
  manager->GiveXP(150);
  EXPECT_EQ(widget->m_levelText->GetText(), "Lv 2 !");
  EXPECT_EQ(widget->m_nextLevelText->GetText(), "Lv 3 !");
  // 150 XP is halfway from 100 to 200. No frame has passed since GiveXP, so the bar did not creep
  // here.
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.5f) << "a level-up shows at once";
  EXPECT_FLOAT_EQ(widget->FollowValue(), 0.5f);
}

TEST_F(ExperienceWidgetTest, AGainCreepsAQuarterAtATimeThenInSmallSteps) {
  manager->GiveXP(20);
  // One second is ample for the bar to settle at 20 / 100 = 0.2, giving the next gain a known
  // start.
  world.StepSeconds(1.0);
  ASSERT_FLOAT_EQ(widget->FollowValue(), 0.2f);
  manager->GiveXP(40);
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.2f) << "the bar starts where it was";
  auto fills = Fills(12);
  // Each frame covers a quarter of what remains, but at least 0.02, and stops at the target. From
  // 0.2 to 0.6 the first step is 0.4 / 4 = 0.1. At 0.5288 a quarter of the rest would be 0.0178,
  // so steps of 0.02 take over, and the last one is cut short at 0.6.
  std::vector<float> expected{0.3f, 0.375f, 0.43125f, 0.4734375f, 0.5050781f, 0.5288086f,
                              0.5488086f, 0.5688086f, 0.5888086f, 0.6f, 0.6f, 0.6f};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(fills[i], expected[i], 1e-5f) << i;
}

TEST_F(ExperienceWidgetTest, SmallGainsAndLossesSnap) {
  world.Step(3);  // the bar's routine in its frame rhythm
  widget->SetValue(0.5f, false);
  // The second argument asks for animation. A gain of 0.01 is smaller than the least step of 0.02,
  // so one frame completes it.
  widget->SetValue(0.51f, true);
  EXPECT_NEAR(Fills(1)[0], 0.51f, 1e-6f);
  widget->SetValue(0.8f, false);
  // A loss is not animated downwards, even when animation is asked for: one frame later the bar is
  // at 0.3.
  widget->SetValue(0.3f, true);
  EXPECT_FLOAT_EQ(Fills(1)[0], 0.3f);
}

TEST_F(ExperienceWidgetTest, ASecondGainFirstCompletesTheFirst) {
  widget->SetValue(0.0f, false);
  widget->SetValue(0.4f, true);
  Fills(2);
  EXPECT_LT(widget->FollowValue(), 0.4f);
  // A new target first finishes the old one, with no frame in between, so the next animation
  // starts from 0.4 and not from a half-way value.
  widget->SetValue(0.8f, true);
  EXPECT_FLOAT_EQ(widget->FollowValue(), 0.4f);
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.4f);
  EXPECT_NEAR(Fills(1)[0], 0.5f, 1e-6f) << "from 0.4 a quarter of the way to 0.8";
  // Repeating the current target must not count as a new one, or the bar would jump to 0.8 here.
  widget->SetValue(0.8f, true);
  EXPECT_NEAR(widget->FollowValue(), 0.5f, 1e-6f) << "the same target lets the animation run on";
}

}  // namespace

namespace {

TEST_F(ExperienceWidgetTest, TheBarMovesOnAfterTheWidgetIsShownAgain) {
  // Hiding the object can stop the routine that moves the bar. If showing it did not start the
  // routine again, the value would stay at 0 below.
  widget->GetGameObject().SetActive(false);
  widget->GetGameObject().SetActive(true);
  widget->SetValue(0.0f, false);
  widget->SetValue(0.6f, true);
  world.StepSeconds(1.0);
  EXPECT_FLOAT_EQ(widget->FollowValue(), 0.6f);
}

}  // namespace
