/*
 * Checks how an upgrade button turns the manager's prices and levels and the bank's balance into
 * labels, an overlay, an animation state, sounds and a haptic pulse. A helper builds a button by
 * hand with its animator, labels and overlay; the main fixture makes the manager first, then three
 * such buttons, then runs a frame. From there a test changes the balance, writes levels or presses
 * a button, and reads the result off the same objects. Refreshes arrive through two static events,
 * one for the balance and one for upgrades, so a test that writes a level straight to the store
 * raises one of them before it looks.
 */
#include "game/upgrade_button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <nlohmann/json.hpp>

#include "game/register.h"
#include "platform/animation/animator_controller.h"
#include "platform/assets/assets.h"
#include "platform/scene/game_object.h"
#include "platform/ui/text.h"
#include "play_rig.h"
#include "tests/support/temp_dir.h"

namespace {

using Type = UpgradeManager::UpgradeType;
using PlumekHaptics::Haptics::HapticType;

// The JSON gives the two states no transitions, so a change from Idle to PushMe has to come from
// the button and not from the animator's graph. A parse error is recorded as a test failure and
// yields null.
std::shared_ptr<const Engine::AnimatorController> ButtonController() {
  const char* json = R"({
    "defaultState": "Idle",
    "states": [
      {"name": "Idle", "clip": {"length": 1}, "loop": true},
      {"name": "PushMe", "clip": {"length": 1}, "loop": true}
    ]
  })";
  auto parsed = Engine::ParseAnimatorController(nlohmann::json::parse(json), "button controller");
  EXPECT_TRUE(parsed) << parsed.Error();
  return parsed ? *parsed : nullptr;
}

/// One button as the game screen has it: animator on the button, two labels and an overlay below.
struct ButtonUnderTest {
  Engine::Ref<UpgradeButton> button;
  Engine::Ref<Engine::Text> cost;
  Engine::Ref<Engine::Text> level;
  Engine::Ref<Engine::GameObject> greyedOut;
  Engine::Ref<Engine::Animator> animator;

  // The button's fields are filled in after AddComponent returns, so they are ready for its first
  // frame but not for anything it does while being added. Step the world before reading a label.
  explicit ButtonUnderTest(Type type) {
    auto object = Engine::GameObject::Create("Upgrade" + UpgradeManager::TypeName(type));
    animator = object->AddComponent<Engine::Animator>();
    animator->SetController(ButtonController());
    auto label = [&](const char* name) {
      return Engine::GameObject::Create(name, &object->GetTransform())->AddComponent<Engine::Text>();
    };
    cost = label("Cost");
    level = label("Level");
    // A marker text: if it is still there after a refresh, the button did not write to the level
    // label.
    level->SetText("unchanged");
    greyedOut = Engine::GameObject::Create("GreyedOut", &object->GetTransform());
    button = object->AddComponent<UpgradeButton>();
    button->m_type = type;
    button->m_cost = cost;
    button->m_level = level;
    button->m_greyedOut = greyedOut;
  }
  // Affordability is shown twice, by the PushMe state and by the hidden overlay. The helper fails
  // the test when the two disagree and then returns what the animator says, so a caller's own
  // expectation covers both.
  bool ShowsAffordable() const {
    const bool pushMe = animator->GetCurrentAnimatorStateInfo(0).IsName(UpgradeButton::STATE_PUSH_ME);
    EXPECT_EQ(pushMe, !greyedOut->ActiveSelf()) << "overlay and animation state disagree";
    return pushMe;
  }
};

class UpgradeButtonTest : public PlayTest::PlayFixture {
protected:
  // Members are built before this body runs, in the order they are declared: the manager, then the
  // three buttons. The step therefore gives the buttons a frame with a manager already in place;
  // moving the manager below them would change that.
  UpgradeButtonTest() : manager(MakeUpgradeManager()) { World().Step(1); }

  UpgradeManager& manager;
  ButtonUnderTest size{Type::SIZE};
  ButtonUnderTest ratio{Type::FIRE_RATIO};
  ButtonUnderTest offline{Type::OFFLINE};
};

TEST_F(UpgradeButtonTest, FirstFrameShowsPricesLevelOneAndEarningsPerMinute) {
  World().Step(1);
  EXPECT_EQ(size.cost->GetText(), "$10");
  EXPECT_EQ(size.level->GetText(), "Level: 1") << "a type never bought shows level 1";
  EXPECT_EQ(ratio.cost->GetText(), "$20");
  EXPECT_EQ(ratio.level->GetText(), "Level: 1");
  EXPECT_EQ(offline.cost->GetText(), "$50");
  EXPECT_EQ(offline.level->GetText(), "$ 2.5 Per Minute");
  for (auto* b : {&size, &ratio, &offline}) EXPECT_FALSE(b->ShowsAffordable());
}

TEST_F(UpgradeButtonTest, EveryChangeOfTheBalanceRefreshesAffordabilityAtExactlyThePrice) {
  World().Step(1);
  struct Case {
    std::int64_t add;
    bool size, ratio, offline;
  };
  // Running balance: 9, 10, 19, 20, 49, 50, 49 (a negative amount lowers it again).
  const Case cases[] = {{9, false, false, false},  {1, true, false, false},  {9, true, false, false},
                        {1, true, true, false},    {29, true, true, false},  {1, true, true, true},
                        {-1, true, true, false}};
  for (const Case& c : cases) {
    Bank().AddMoney(c.add);
    SCOPED_TRACE("balance " + std::to_string(Bank().Money()));
    EXPECT_EQ(size.ShowsAffordable(), c.size);
    EXPECT_EQ(ratio.ShowsAffordable(), c.ratio);
    EXPECT_EQ(offline.ShowsAffordable(), c.offline);
  }
}

TEST_F(UpgradeButtonTest, WhileUnaffordableTheBarFillsWithMoneyOverPrice) {
  // The helper never assigns m_progressFill, so the fill image checked below has to be made by the
  // button itself.
  World().Step(1);
  // SIZE costs 10, FIRE_RATIO 20 at level 0 (the rig's settings).
  ASSERT_TRUE(size.button->m_progressFill && ratio.button->m_progressFill);
  EXPECT_EQ(&size.button->m_progressFill->GetGameObject().GetTransform().Parent()->Parent()->Owner(), size.greyedOut.Get())
      << "the bar sits on the overlay, so it hides when the price is within reach";
  // The amounts add up to balances of 0, 5, 9, 10 and 25. At 9 the bars show 9/10 = 0.9 and 9/20 =
  // 0.45; at 25 both quotients exceed 1 and are held at 1.
  const struct {
    std::int64_t add;
    float size, ratio;
  } cases[] = {{0, 0.0f, 0.0f}, {5, 0.5f, 0.25f}, {4, 0.9f, 0.45f}, {1, 1.0f, 0.5f}, {15, 1.0f, 1.0f}};
  for (const auto& c : cases) {
    Bank().AddMoney(c.add);
    SCOPED_TRACE("balance " + std::to_string(Bank().Money()));
    EXPECT_FLOAT_EQ(size.button->m_progressFill->FillAmount(), c.size);
    EXPECT_FLOAT_EQ(ratio.button->m_progressFill->FillAmount(), c.ratio);
    EXPECT_FLOAT_EQ(size.button->Progress(), std::min(1.0f, static_cast<float>(Bank().Money()) / 10.0f));
  }
}

TEST_F(UpgradeButtonTest, APurchaseRingsAndANewObjectPlaysTheRecordSound) {
  World().Step(1);
  Bank().AddMoney(100);
  // The ratio button goes first so that the order of the one-shots tells the two apart: two
  // presses give two entries, which means NewRecord replaces ButtonPositive for SIZE instead of
  // joining it.
  ratio.button->OnButtonPress();
  size.button->OnButtonPress();
  ASSERT_EQ(Audio().oneShots.size(), 2u);
  EXPECT_EQ(Audio().oneShots[0].name, "ButtonPositive");
  EXPECT_EQ(Audio().oneShots[1].name, "NewRecord") << "a SIZE level brings a new object";
  EXPECT_EQ(Audio().oneShots[1].channel, 2);
  EXPECT_EQ(Audio().Count("Upgrade"), 2) << "the upgrade sound as before";
}

TEST_F(UpgradeButtonTest, PressBuysOneLevelWithPulseAndSoundAndRefreshesTwice) {
  World().Step(1);
  // 35 pays the first price of 10 and leaves 25, enough for the next SIZE price of 15 and for
  // FIRE_RATIO at 20, so both buttons must still show as affordable afterwards.
  Bank().AddMoney(35);
  // Recorded after the buttons' handlers: the refresh through the balance comes before the level
  // is stored, the one through the purchase after it.
  std::vector<std::string> seen;
  PlumekGameplay::SimpleBank::MoneyValueChanged.Add(this, [&](std::int64_t) { seen.push_back(size.level->GetText()); });
  UpgradeManager::Upgraded.Add(this, [&](Type, int) { seen.push_back(size.level->GetText()); });

  size.button->OnButtonPress();
  EXPECT_EQ(seen, (std::vector<std::string>{"Level: 1", "Level: 2"}));
  EXPECT_EQ(Bank().Money(), 25);
  EXPECT_EQ(manager.GetLevel(Type::SIZE), 1);
  EXPECT_EQ(size.cost->GetText(), "$15") << "the next level's price";
  EXPECT_EQ(size.level->GetText(), "Level: 2");
  EXPECT_TRUE(size.ShowsAffordable());
  EXPECT_TRUE(ratio.ShowsAffordable());
  EXPECT_EQ(Haptics(), (std::vector<HapticType>{HapticType::LIGHT}));
  ASSERT_EQ(Audio().played.size(), 1u);
  const PlayTest::Played& sound = Audio().played[0];
  EXPECT_EQ(sound.name, "Upgrade");
  EXPECT_EQ(sound.channel, 3);
  EXPECT_EQ(sound.delay, 0u);
  EXPECT_TRUE(sound.force);
  EXPECT_FALSE(sound.looping);
  EXPECT_FALSE(sound.hasCallback);
  EXPECT_FLOAT_EQ(sound.pitch, 1.0f);
}

TEST_F(UpgradeButtonTest, RefusedPressGivesOnlyThePulse) {
  World().Step(1);
  // One short of the OFFLINE price of 50, the closest balance that is still refused.
  Bank().AddMoney(49);
  offline.button->OnButtonPress();
  EXPECT_EQ(Haptics(), (std::vector<HapticType>{HapticType::LIGHT}));
  EXPECT_TRUE(Audio().played.empty());
  EXPECT_EQ(Bank().Money(), 49);
  EXPECT_EQ(manager.GetLevel(Type::OFFLINE), 0);
  EXPECT_EQ(offline.cost->GetText(), "$50");
}

TEST_F(UpgradeButtonTest, AnyUpgradeRefreshesEveryButton) {
  World().Step(1);
  SetLevel(Type::FIRE_RATIO, 3);
  SetLevel(Type::OFFLINE, 1);
  // The announcement names FIRE_RATIO alone, yet the OFFLINE label must pick up its new level as
  // well: its price goes from 50 to 60 and its yield from 2.5 to 3.
  UpgradeManager::SendUpgraded(Type::FIRE_RATIO, 3);
  EXPECT_EQ(ratio.cost->GetText(), "$27") << "20 + 2.5 x 3 = 27.5, truncated";
  EXPECT_EQ(ratio.level->GetText(), "Level: 4");
  EXPECT_EQ(offline.cost->GetText(), "$60") << "refreshed by another type's purchase too";
  EXPECT_EQ(offline.level->GetText(), "$ 3 Per Minute");
  EXPECT_EQ(size.level->GetText(), "Level: 1");
}

// What a tampered store shows: levels clamped into 0..99, never a negative price or an overflow.
TEST_F(UpgradeButtonTest, StoredLevelsShowClampedAndTheMaximumSaysMaxAndBuysNothing) {
  World().Step(1);
  Bank().AddMoney(1'000'000);
  // The label shows the level plus one, and the price is 10 + 5 x level: a stored 97 gives 10 +
  // 485 = $495 and "Level: 98". At 99 there is no next level, so MAX takes the place of a price
  // and no balance makes it affordable.
  const struct {
    int stored;
    const char* cost;
    const char* level;
    bool affordable;
  } cases[] = {
      {-5, "$10", "Level: 1", true},
      {97, "$495", "Level: 98", true},
      {99, "MAX", "Level: 100", false},
      {std::numeric_limits<std::int32_t>::max(), "MAX", "Level: 100", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    SetLevel(Type::SIZE, c.stored);
    // Serves only to trigger a refresh; the type and level it carries do not matter to the SIZE
    // button.
    UpgradeManager::SendUpgraded(Type::FIRE_RATIO, 0);
    EXPECT_EQ(size.cost->GetText(), c.cost);
    EXPECT_EQ(size.level->GetText(), c.level);
    EXPECT_EQ(size.ShowsAffordable(), c.affordable);
  }
  const std::int64_t money = Bank().Money();
  size.button->OnButtonPress();
  EXPECT_EQ(Bank().Money(), money);
  // Reads the raw preference, because the manager's level is clamped and would hide whether the
  // press had rewritten the value.
  EXPECT_EQ(Engine::Application::Preferences().GetInt(UpgradeManager::LevelKey(Type::SIZE), 0),
            std::numeric_limits<std::int32_t>::max())
      << "a refused press writes nothing; the stored value stays for a look";
  EXPECT_TRUE(Audio().played.empty());
}

TEST_F(UpgradeButtonTest, UnknownTypeLeavesTheLevelLabelAndDestroyedButtonsStopListening) {
  // Built after the fixture's frame, so it needs the step below for its first refresh.
  ButtonUnderTest odd(static_cast<Type>(7));
  World().Step(1);
  EXPECT_EQ(odd.cost->GetText(), "$0") << "settings of an unknown type are 0";
  EXPECT_EQ(odd.level->GetText(), "unchanged");
  EXPECT_TRUE(odd.ShowsAffordable()) << "a price of 0 is always affordable";

  Engine::Ref<Engine::Text> cost = size.cost;
  // The labels are children of the button's object and go with it, which the emptied reference
  // confirms. A handler left subscribed would then reach for destroyed objects in the two
  // announcements that follow.
  Engine::DestroyImmediate(&size.button->GetGameObject());
  EXPECT_FALSE(cost);
  Bank().AddMoney(100);
  UpgradeManager::SendUpgraded(Type::SIZE, 1);
  EXPECT_TRUE(ratio.ShowsAffordable());
}

TEST_F(UpgradeButtonTest, ATypeOutsideTheEnumerationIsRefusedAsTheTemplateLoads) {
  RegisterGameComponents();
  TestSupport::TempDir root("upgrade-button-test");
  Engine::Assets::SetRoot(root.Path());
  Engine::Assets::ClearCache();
  // One past the last type, and a negative one.
  for (int type : {static_cast<int>(Engine::EnumCount<UpgradeManager::UpgradeType>()), -1}) {
    std::filesystem::create_directories(root / "Resources/Prefabs");
    std::ofstream(root / "Resources/Prefabs/Odd.json")
        << R"({ "root": { "id": "b", "name": "Odd", "components": [ { "type": "UpgradeButton", "fields": { "m_type": )"
        << type << " } } ] } }";
    // Both turns of the loop write the same path, so the cache is emptied to make the second load
    // read the new file.
    Engine::Assets::ClearCache();
    auto loaded = Engine::Assets::LoadTemplate("Prefabs/Odd");
    EXPECT_FALSE(loaded) << type;
    const std::string& error = loaded.Error();
    const std::string says = std::to_string(type) + " is not one of the enumeration's values (SIZE = 0, ";
    for (const std::string& part : {std::string("Odd.json"), std::string("m_type"), says})
      EXPECT_NE(error.find(part), std::string::npos) << error;
  }
  // The asset root and cache are shared by the whole process, so they are put back before the
  // temporary directory disappears, or later tests would look for their assets there.
  Engine::Assets::ClearCache();
  Engine::Assets::SetRoot(CONVEYOR_SOURCE_DIR "/assets");
}

}  // namespace

namespace {

// Creates no upgrade manager, so the test itself decides when one appears.
class UpgradeButtonBeforeManagerTest : public PlayTest::PlayFixture {};

TEST_F(UpgradeButtonBeforeManagerTest, BalanceAnnouncedBeforeTheUpgradeManagerExistsIsSkipped) {
  // The bank may be set up (and announce its stored balance) before the scene's upgrade manager is
  // created; the button waits for its first frame instead of failing the announcement.
  ButtonUnderTest size(Type::SIZE);
  int laterSubscriberCalls = 0;
  // Added after the button was built, so its count also shows that the button's early return does
  // not keep the announcement from later handlers.
  PlumekGameplay::SimpleBank::MoneyValueChanged.Add(this, [&](std::int64_t) { ++laterSubscriberCalls; });
  Bank().AddMoney(10);
  EXPECT_EQ(laterSubscriberCalls, 2) << "Init's announcement and the payment both reach every subscriber";
  // Still blank: without a manager there is no price to show, and the first frame after one exists
  // fills it in.
  EXPECT_EQ(size.cost->GetText(), "");
  MakeUpgradeManager();
  World().Step(1);
  EXPECT_EQ(size.cost->GetText(), "$10");
  EXPECT_TRUE(size.ShowsAffordable());
}

}  // namespace
