/*
 * Checks when the first-run hint is on screen: from the start for a player without upgrades,
 * hidden by a press, back after ten seconds without one, and gone for good after a purchase. The
 * fixture spreads a touch area over the whole screen and hands the hint a separate object that
 * holds its words. Tests queue finger events or raise the upgrade event, then step the world and
 * ask whether the hint is showing.
 */
#include "game/first_run_hint.h"

#include <gtest/gtest.h>

#include "gameplay/input/touch_area.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "play_rig.h"

namespace {

using Type = UpgradeManager::UpgradeType;

// The touch area over the whole screen, and the hint on its own object.
class FirstRunHintTest : public PlayTest::PlayFixture {
protected:
  FirstRunHintTest() : upgrades(MakeUpgradeManager()) {
    auto canvas = Engine::GameObject::Create("Canvas");
    canvas->AddComponent<Engine::RectTransform>();
    canvas->AddComponent<Engine::Canvas>();
    auto area = Engine::GameObject::Create("TouchArea", &canvas->GetTransform());
    area->AddComponent<Engine::RectTransform>()->m_sizeDelta = {720.0f, 1280.0f};
    area->AddComponent<Engine::Image>();
    area->AddComponent<PlumekGameplay::TouchArea>();
    auto holder = Engine::GameObject::Create("FirstRunHint");
    words = Engine::GameObject::Create("Hint", &holder->GetTransform());
    hint = holder->AddComponent<FirstRunHint>();
    hint->m_hint = words;
  }
  // A queued touch has no effect until a frame reads it, so both helpers step once. The point is
  // the middle of the 720 by 1280 area.
  void Press() {
    Engine::Input::QueueDown(0, {360.0f, 640.0f});
    World().Step(1);
  }
  void Release() {
    Engine::Input::QueueUp(0);
    World().Step(1);
  }

  UpgradeManager& upgrades;
  Engine::Ref<Engine::GameObject> words;
  Engine::Ref<FirstRunHint> hint;
};

TEST_F(FirstRunHintTest, ShownUntilTheFirstPressAndAgainAfterTenSecondsWithoutOne) {
  World().Step(1);
  EXPECT_TRUE(hint->Showing()) << "a new player sees it from the start";
  Press();
  EXPECT_FALSE(hint->Showing());
  World().StepSeconds(30.0);
  EXPECT_FALSE(hint->Showing()) << "not while the finger is held";
  Release();
  World().StepSeconds(9.5);
  EXPECT_FALSE(hint->Showing());
  // 9.5 + 0.6 = 10.1 s since the release, just over the limit, while the check before it falls
  // just under.
  World().StepSeconds(0.6);
  EXPECT_TRUE(hint->Showing()) << "ten seconds without a press";
  Press();
  EXPECT_FALSE(hint->Showing());
  Release();
  World().StepSeconds(5.0);
  Press();
  Release();
  // Counted from the first release this would be 5 + 9.5 = 14.5 s, so the hint stays away only if
  // the second press restarted the count.
  World().StepSeconds(9.5);
  EXPECT_FALSE(hint->Showing()) << "the ten seconds count from the last release";
}

TEST_F(FirstRunHintTest, WithoutItsHintObjectItShowsNothingAndNeverFails) {
  hint->m_hint = nullptr;
  World().Step(1);
  EXPECT_FALSE(hint->Showing());
  Press();
  Release();
  // 11 s passes the ten-second limit, the moment at which a hint with an object would come back.
  World().StepSeconds(11.0);
  EXPECT_FALSE(hint->Showing());
  EXPECT_TRUE(words->ActiveSelf()) << "the object it no longer names is left alone";
  EXPECT_EQ(Engine::Log::ErrorCount(), 0) << Engine::Log::LastError();
}

TEST_F(FirstRunHintTest, APurchasePutsItAwayForGood) {
  World().Step(1);
  ASSERT_TRUE(hint->Showing());
  // The level is stored before the event is raised, so a listener finds the purchase already in
  // place.
  SetLevel(Type::OFFLINE, 1);
  UpgradeManager::Upgraded.Raise(Type::OFFLINE, 1);
  EXPECT_FALSE(hint->Showing());
  World().StepSeconds(30.0);
  EXPECT_FALSE(hint->Showing());
}

TEST_F(FirstRunHintTest, APlayerWhoBoughtInAnEarlierRunNeverSeesIt) {
  // Set before the first step, so the hint meets the purchase as it starts and has no event from
  // this test to learn it from.
  SetLevel(Type::FIRE_RATIO, 2);
  World().Step(1);
  EXPECT_FALSE(hint->Showing());
  World().StepSeconds(30.0);
  EXPECT_FALSE(hint->Showing());
}

}  // namespace
