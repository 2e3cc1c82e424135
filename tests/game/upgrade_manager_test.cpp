/*
 * Checks how the upgrade manager works out prices and yields, sells levels, and pays for time
 * spent away. Levels live in the preferences store under a key per type, and prices and yields are
 * worked out from the level and the settings when asked for, so a test can set a level just by
 * writing the store. The base fixture keeps a journal of the money and upgrade events to make
 * their order visible. The second fixture adds a pop-up template on disk and moves a controllable
 * clock between pause and resume, then counts the pop-ups on the canvas. Asset root, cache, clock
 * and error sink are shared state, so what a test changes there has to be considered for the next
 * one.
 */
#include "game/upgrade_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "../gameplay/economy/economy_rig.h"
#include "core/bootstrap/core_events.h"
#include "core/diagnostics/diagnostics_logger.h"
#include "game/while_you_were_away_pop_up.h"
#include "gameplay/economy/simple_bank.h"
#include "platform/assets/assets.h"
#include "platform/prefs/preferences_store.h"
#include "platform/scene/application.h"
#include "platform/scene/component_type.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/ui/ui_components.h"

namespace {

using Type = UpgradeManager::UpgradeType;
using PlumekGameplay::SimpleBank;

// The cap of -1 means the yield grows without limit. The maximum level is a separate setting, left
// at its default here: the cap freezes the yield, while the maximum level ends buying.
UpgradeManager::UpgradeSettings Settings(float startCost, float addPerLevel, float startBenefit, float multiplier,
                                         int cap = -1) {
  UpgradeManager::UpgradeSettings s;
  s.cost = {startCost, addPerLevel};
  s.benefit = {startBenefit, multiplier};
  s.cap = cap;
  return s;
}

class UpgradeManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // These settings are the basis of the numbers in the tests below: SIZE costs 10 plus 2.5 per
    // level, FIRE_RATIO 25 plus 10, OFFLINE 50 plus 50, and OFFLINE yields 2.5 per minute at level
    // 0.
    manager = Engine::GameObject::Create("UpgradeManager")->AddComponent<UpgradeManager>();
    manager->m_sizeSettings = Settings(10.0f, 2.5f, 1.0f, 1.0f);
    manager->m_ratioSettings = Settings(25.0f, 10.0f, 0.0f, 1.0f, 12);
    manager->m_offlineSettings = Settings(50.0f, 50.0f, 2.5f, 0.5f, 10);
    bank = SimpleBank::Instance();
    UpgradeManager::Upgraded.Add(this, [this](Type type, int level) {
      journal.push_back("Upgraded " + UpgradeManager::TypeName(type) + " " + std::to_string(level));
    });
    // Notes the level as it stands while the money event runs, which reveals whether the payment
    // comes before or after the new level is stored.
    SimpleBank::MoneyValueChanged.Add(this, [this](std::int64_t money) {
      journal.push_back("Money " + std::to_string(money) + " at level " +
                        std::to_string(manager->GetLevel(Type::SIZE)));
    });
  }
  // Goes past Upgrade, so nothing is paid and no upgrade is announced. It takes any integer,
  // including ones outside the permitted range.
  static void SetLevel(Type type, int level) {
    Engine::Application::Preferences().SetInt(UpgradeManager::LevelKey(type), level);
  }

  // Declared first, so it is constructed before the members that refer to objects of the run and
  // destroyed after them.
  EconomyTest::AppRun run;
  Engine::Ref<UpgradeManager> manager;
  Engine::Ref<SimpleBank> bank;
  std::vector<std::string> journal;
};

TEST_F(UpgradeManagerTest, FreshInstallIsLevelZeroEverywhereWithTheStartingPricesAndYield) {
  for (Type type : Engine::EnumValues<Type>()) EXPECT_EQ(manager->GetLevel(type), 0);
  EXPECT_EQ(manager->GetCost(Type::SIZE), 10);
  EXPECT_EQ(manager->GetCost(Type::FIRE_RATIO), 25);
  EXPECT_EQ(manager->GetCost(Type::OFFLINE), 50);
  EXPECT_FLOAT_EQ(manager->GetEarningsPerMinute(), 2.5f);
  EXPECT_EQ(UpgradeManager::Instance(), manager);
  // The keys are written out in full because players' levels are stored under these names; with a
  // renamed enumerator the old entry would no longer be found and the level would start again at
  // 0.
  EXPECT_EQ(UpgradeManager::LevelKey(Type::SIZE), "levelSIZE");
  EXPECT_EQ(UpgradeManager::LevelKey(Type::FIRE_RATIO), "levelFIRE_RATIO");
  EXPECT_EQ(UpgradeManager::LevelKey(Type::OFFLINE), "levelOFFLINE");
}

// The price is start + add x level, worked out in float and then cut to a 64-bit integer. The
// cases pin down the rounding of the product and of the sum, the direction of the cut and the
// behaviour at the edge of the integer range.
TEST_F(UpgradeManagerTest, CostIsComputedInSinglePrecisionAndTruncatedTowardZero) {
  const struct {
    float start, add;
    int level;
    std::int64_t cost;
  } cases[] = {
      {10.0f, 2.5f, 0, 10},
      {10.0f, 2.5f, 3, 17},                  // 17.5
      {17.99f, 0.0f, 0, 17},
      {16.0f, 0.999f, 2, 17},                // 17.998
      {16777216.0f, 1.0f, 1, 16777216},      // 2^24 + 1 is no float: the sum rounds to even
      {-6.0f, 0.7f, 10, 1},                  // 0.7f × 10 rounds to 7 before the sum; a fused step gives 0
      {-3.7f, 0.0f, 0, -3},                  // toward zero, not down
      {1e12f, 0.0f, 0, 999999995904},        // beyond 32 bits: the float's own value
      {100.0f, 1e6f, 100000, 99999997952},   // no ceiling; 1e11 is the float 99999997952
      {1e30f, 0.0f, 0, INT64_MAX},           // beyond the 64-bit range it saturates
  };
  // One case uses level 100000, which the default maximum would clamp to 99 and so give a
  // different price.
  manager->m_sizeSettings.maxLevel = 1'000'000;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.add) + " x " + std::to_string(c.level));
    // Replaces the cost alone; assigning a whole new settings object would bring back the default
    // maximum level.
    manager->m_sizeSettings.cost = {c.start, c.add};
    SetLevel(Type::SIZE, c.level);
    EXPECT_EQ(manager->GetCost(Type::SIZE), c.cost);
  }
}

// The yield is start + multiplier x level, with the level held at the cap when the cap is above 0.
// With cap 10, level 12 gives 1 + 0.5 x 10 = 6; without a cap it gives 1 + 0.5 x 12 = 7.
TEST_F(UpgradeManagerTest, BenefitGrowsWithTheLevelUntilTheCapOnly) {
  const struct {
    int cap, level;
    float benefit;
  } cases[] = {
      {10, 0, 1.0f}, {10, 4, 3.0f}, {10, 10, 6.0f}, {10, 12, 6.0f},  // frozen above the cap
      {0, 12, 7.0f}, {-1, 12, 7.0f},                                // no cap
      {1, 0, 1.0f},  {1, 1, 1.5f},  {1, 5, 1.5f},                   // frozen after the first level
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("cap " + std::to_string(c.cap) + " level " + std::to_string(c.level));
    manager->m_offlineSettings = Settings(50.0f, 50.0f, 1.0f, 0.5f, c.cap);
    SetLevel(Type::OFFLINE, c.level);
    EXPECT_FLOAT_EQ(manager->GetBenefit(Type::OFFLINE), c.benefit);
    // The price uses the uncapped level: at cap 10 and level 12 it is 50 + 50 x 12 = 650.
    EXPECT_EQ(manager->GetCost(Type::OFFLINE), 50 + 50 * c.level) << "the cap never stops the price";
  }
}

TEST_F(UpgradeManagerTest, UpgradeAtExactlyThePricePaysThenStoresThenAnnounces) {
  SetLevel(Type::SIZE, 3);
  // At level 3 the price is 10 + 2.5 x 3 = 17.5, cut to 17, so this balance is exactly enough.
  bank->OverrideMoney(17);
  // Drops whatever the setup above has written, so the journal holds just the events of the
  // purchase.
  journal.clear();
  ASSERT_TRUE(manager->CanAfford(Type::SIZE));
  manager->Upgrade(Type::SIZE);
  EXPECT_EQ(bank->Money(), 0);
  EXPECT_EQ(Engine::Application::Preferences().GetInt("levelSIZE", -1), 4);
  // The money event still sees level 3, so a handler that reads the level there gets the old one.
  // The upgrade event follows the store and carries the new level.
  EXPECT_EQ(journal, (std::vector<std::string>{"Money 0 at level 3", "Upgraded SIZE 4"}));
  EXPECT_EQ(manager->GetCost(Type::SIZE), 20);
  EXPECT_FALSE(manager->CanAfford(Type::SIZE));
}

// Upgrade does not check the balance itself: with 24 against a price of 25 the level rises,
// nothing is withdrawn and no money event is sent. A caller that wants to refuse such a purchase
// has to ask CanAfford first.
TEST_F(UpgradeManagerTest, UpgradeWithoutTheMoneyStillRaisesTheLevelAndKeepsTheBalance) {
  bank->OverrideMoney(24);
  journal.clear();
  EXPECT_FALSE(manager->CanAfford(Type::FIRE_RATIO));
  manager->Upgrade(Type::FIRE_RATIO);
  EXPECT_EQ(bank->Money(), 24);
  EXPECT_EQ(manager->GetLevel(Type::FIRE_RATIO), 1);
  EXPECT_EQ(journal, std::vector<std::string>{"Upgraded FIRE_RATIO 1"});
}

TEST_F(UpgradeManagerTest, ATypeOutsideTheEnumerationHasNoSettingsSoCostsAndYieldsNothing) {
  // One past the largest listed value, so the test holds when a type is added.
  std::int32_t largest = 0;
  for (Type type : Engine::EnumValues<Type>()) largest = std::max(largest, static_cast<std::int32_t>(type));
  const Type other = static_cast<Type>(largest + 1);
  // A level above 0 shows that the zero price and yield below come from zero settings and not from
  // the level.
  SetLevel(other, 5);
  // A value without a name appears in the key as its number.
  EXPECT_EQ(UpgradeManager::LevelKey(other), "level" + std::to_string(largest + 1));
  EXPECT_EQ(manager->GetStartingCost(other), 0.0f);
  EXPECT_EQ(manager->GetMultiplier(other), 0.0f);
  EXPECT_EQ(manager->GetStartingBenefit(other), 0.0f);
  EXPECT_EQ(manager->GetBenefitMult(other), 0.0f);
  EXPECT_EQ(manager->GetCap(other), 0);
  EXPECT_EQ(manager->GetCost(other), 0);
  EXPECT_EQ(manager->GetBenefit(other), 0.0f);
}

// A stored level comes back within 0..maxLevel whatever the store holds; each damage is one line.
TEST_F(UpgradeManagerTest, AStoredLevelOutsideItsRangeReadsClampedWithOneErrorLine) {
  std::vector<std::string> errors;
  // The sink holds a reference to the local vector above, so the previous one is put back at the
  // end; left in place, it would write to a vector that no longer exists.
  auto previous = PlumekCore::Debugging::DiagnosticsLogger::SetErrorSink([&](std::string_view line) { errors.emplace_back(line); });
  // A value of the wrong kind is not converted: the text "7" reads as level 0, not 7. A number
  // outside the range goes to the nearer end, so -5 gives 0 and 100 gives 99.
  const struct {
    const char* name;
    std::function<void(Engine::PreferencesStore&, const std::string&)> store;
    int level;
    const char* logged;  // null: nothing logged
  } cases[] = {
      {"in range", [](auto& p, auto& k) { p.SetInt(k, 7); }, 7, nullptr},
      {"the maximum", [](auto& p, auto& k) { p.SetInt(k, 99); }, 99, nullptr},
      {"negative", [](auto& p, auto& k) { p.SetInt(k, -5); }, 0, "is -5, outside 0..99"},
      {"above", [](auto& p, auto& k) { p.SetInt(k, 100); }, 99, "is 100, outside 0..99"},
      {"the largest int", [](auto& p, auto& k) { p.SetInt(k, std::numeric_limits<std::int32_t>::max()); }, 99,
       "is 2147483647"},
      {"the smallest int", [](auto& p, auto& k) { p.SetInt(k, std::numeric_limits<std::int32_t>::min()); }, 0,
       "is -2147483648"},
      {"text", [](auto& p, auto& k) { p.SetString(k, "7"); }, 0, "text \"7\", not an integer"},
      {"a float", [](auto& p, auto& k) { p.SetFloat(k, 3.5f); }, 0, "the float 3.5, not an integer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    for (Type type : {Type::SIZE, Type::OFFLINE}) {
      c.store(Engine::Application::Preferences(), UpgradeManager::LevelKey(type));
      // Reads several times because levels are read often; the count below shows that repeats of
      // the same damaged value add no further lines. The price and yield checks read the level
      // again and must not add any either.
      for (int read = 0; read < 3; ++read) EXPECT_EQ(manager->GetLevel(type), c.level);
    }
    EXPECT_GE(manager->GetCost(Type::SIZE), 10) << "never below the first level's price";
    EXPECT_GE(manager->GetBenefit(Type::OFFLINE), 2.5f) << "never below the first level's yield";
    if (c.logged == nullptr) {
      EXPECT_TRUE(errors.empty()) << errors.front();
      continue;
    }
    ASSERT_EQ(errors.size(), 2u) << "one line per key, however often it is read";
    EXPECT_NE(errors[0].find("\"levelSIZE\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("\"levelOFFLINE\""), std::string::npos) << errors[1];
    EXPECT_NE(errors[0].find(c.logged), std::string::npos) << errors[0];
  }
  PlumekCore::Debugging::DiagnosticsLogger::SetErrorSink(previous);
}

TEST_F(UpgradeManagerTest, AtTheMaximumLevelNothingMoreCanBeBought) {
  manager->m_sizeSettings.maxLevel = 4;
  // One below the maximum: the first purchase costs 17 and reaches level 4, and the second call
  // has to do nothing at all. That differs from a lack of money, which does not stop Upgrade.
  SetLevel(Type::SIZE, 3);
  bank->OverrideMoney(1000);
  ASSERT_TRUE(manager->CanAfford(Type::SIZE));
  manager->Upgrade(Type::SIZE);
  EXPECT_EQ(manager->GetLevel(Type::SIZE), 4);
  EXPECT_EQ(bank->Money(), 1000 - 17);
  EXPECT_TRUE(manager->IsMaxLevel(Type::SIZE));
  EXPECT_FALSE(manager->CanAfford(Type::SIZE)) << "however much money there is";
  journal.clear();
  manager->Upgrade(Type::SIZE);
  EXPECT_EQ(manager->GetLevel(Type::SIZE), 4);
  EXPECT_EQ(bank->Money(), 1000 - 17) << "no payment";
  EXPECT_TRUE(journal.empty()) << "no event";
  EXPECT_FALSE(manager->IsMaxLevel(Type::FIRE_RATIO));
  EXPECT_EQ(manager->GetMaxLevel(Type::FIRE_RATIO), UpgradeManager::DEFAULT_MAX_LEVEL);
}

// The offline rule with the real pop-up template from a resource path, on the facade's canvas.
class UpgradeManagerOfflineTest : public UpgradeManagerTest {
protected:
  // The base setup comes first because it creates the manager and its settings. The component
  // types have to be registered before a pop-up is loaded, since the template names them as text.
  void SetUp() override {
    UpgradeManagerTest::SetUp();
    Engine::RegisterUiComponents();
    Engine::ComponentRegistry::Register<WhileYouWereAwayPopUp>();
    const std::filesystem::path file = m_assets.Path() / "Resources" / "Prefabs" / "WhileYouWereAwayPopUp.json";
    std::filesystem::create_directories(file.parent_path());
    // The reference "t" is the id of the child below, so loading connects m_amountUI to that
    // child's Text.
    std::ofstream(file) << R"({ "root": { "id": "p", "name": "WhileYouWereAwayPopUp",
        "components": [ { "type": "WhileYouWereAwayPopUp", "fields": { "m_amountUI": { "ref": "t" } } } ],
        "children": [ { "id": "t", "name": "Amount", "components": [ { "type": "Text" } ] } ] } })";
    m_oldRoot = Engine::Assets::Root();
    Engine::Assets::SetRoot(m_assets.Path());
    // Drops anything loaded from the old root, which could otherwise be returned for the same
    // resource path.
    Engine::Assets::ClearCache();
  }
  void TearDown() override {
    Engine::Assets::ClearCache();
    Engine::Assets::SetRoot(m_oldRoot);
  }
  // Looks at the canvas's direct children in order. The tests take the last entry as the newest
  // pop-up, and since nothing here closes one, they compare counts before and after.
  std::vector<Engine::Ref<WhileYouWereAwayPopUp>> PopUps() {
    std::vector<Engine::Ref<WhileYouWereAwayPopUp>> found;
    Engine::Transform& canvas = run.PopUpCanvas().GetTransform();
    for (size_t i = 0; i < canvas.ChildCount(); ++i)
      if (auto popup = canvas.GetChild(i).Owner().GetComponent<WhileYouWereAwayPopUp>()) found.push_back(popup);
    return found;
  }
  // The pause stores the time, the shift moves the clock, and the resume measures the difference.
  // A negative value sets the clock back, as a changed device clock would.
  void Away(double seconds) {
    run.World().Pause(true);
    Engine::Clock::Shift(seconds);
    run.World().Pause(false);
  }

  EconomyTest::TempDir m_assets;
  std::filesystem::path m_oldRoot;
};

TEST_F(UpgradeManagerOfflineTest, SettingsLoadInPlaceOrFromADataAssetPathAndABadPathNamesTheField) {
  Engine::ComponentRegistry::Register<UpgradeManager>();
  auto write = [&](const std::string& relative, const std::string& text) {
    const std::filesystem::path file = m_assets.Path() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  };
  // SIZE takes its settings from a data file given by its path below the asset root, FIRE_RATIO
  // from an object in the template itself; the same kind of field accepts both.
  write("Data/Upgrades/Size.json", R"({ "cost": { "startingValue": 12.5, "addPerLevel": 3 },
                                        "benefit": { "startingValue": 1, "multiplier": 0.25 }, "cap": 4 })");
  write("Resources/Prefabs/Upgrades.json", R"({ "root": { "id": "u", "name": "Upgrades", "components": [
      { "type": "UpgradeManager", "fields": {
          "m_sizeSettings": "Data/Upgrades/Size.json",
          "m_ratioSettings": { "cost": { "startingValue": 7 } } } } ] } })");
  write("Resources/Prefabs/BadUpgrades.json", R"({ "root": { "id": "u", "name": "Upgrades", "components": [
      { "type": "UpgradeManager", "fields": { "m_offlineSettings": "Data/Upgrades/Missing.json" } } ] } })");

  auto loaded = Engine::Assets::LoadTemplate("Prefabs/Upgrades");
  ASSERT_TRUE(loaded) << loaded.Error();
  const UpgradeManager& upgrades = *(*loaded)->GetComponent<UpgradeManager>();
  EXPECT_EQ(upgrades.GetStartingCost(Type::SIZE), 12.5f);
  EXPECT_EQ(upgrades.GetMultiplier(Type::SIZE), 3.0f);
  EXPECT_EQ(upgrades.GetBenefitMult(Type::SIZE), 0.25f);
  EXPECT_EQ(upgrades.GetCap(Type::SIZE), 4);
  EXPECT_EQ(upgrades.GetStartingCost(Type::FIRE_RATIO), 7.0f);
  EXPECT_EQ(upgrades.GetCap(Type::FIRE_RATIO), -1) << "fields left out keep their defaults";

  // One unreadable settings path fails the whole template instead of leaving default prices, and
  // the message must name both the field and the file.
  auto bad = Engine::Assets::LoadTemplate("Prefabs/BadUpgrades");
  EXPECT_FALSE(bad);
  const std::string& error = bad.Error();
  EXPECT_NE(error.find("m_offlineSettings"), std::string::npos) << error;
  EXPECT_NE(error.find("Missing.json"), std::string::npos) << error;
}

TEST_F(UpgradeManagerOfflineTest, MoreThanSixtySecondsAwayOpensThePopUpWithTheSecondsAway) {
  // More than 60 whole seconds are needed, and payment is for whole minutes: 60.999 counts as 60
  // and shows nothing, 119 pays one minute (2.5), 120 pays two (5).
  const struct {
    double seconds;
    bool shown;
    float amount;  // 2.5 per whole minute
  } cases[] = {
      {0, false, 0}, {59, false, 0}, {60, false, 0}, {60.999, false, 0},  // whole seconds
      {61, true, 2.5f}, {119, true, 2.5f}, {120, true, 5.0f}, {3600, true, 150.0f}, {-500, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    const size_t before = PopUps().size();
    Away(c.seconds);
    const auto popups = PopUps();
    ASSERT_EQ(popups.size(), before + (c.shown ? 1 : 0));
    if (c.shown) {
      EXPECT_FLOAT_EQ(popups.back()->Amount(), c.amount);
    }
  }
}

// The difference wraps at 32 bits. From MAX - 100 it is 100 s to MAX, 1 s to MIN and 3499 s
// beyond, 3600 in all. From MIN to 1,800,000,000 the true distance is 3,947,483,648, which less
// 2^32 becomes -347,483,648.
TEST(UpgradeManagerTimeAway, IsTheThirtyTwoBitDifferenceOfTheTwoReadings) {
  constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();
  const struct {
    std::int32_t then, now, elapsed;
  } cases[] = {
      {1'800'000'000, 1'800'000'061, 61},
      {1'800'000'061, 1'800'000'000, -61},          // a pause time ahead of the clock
      {MAX - 100, MIN + 3499, 3600},                // an hour across 2038-01-19 03:14:07
      {MAX, MIN, 1},
      {MIN + 10, MAX - 10, -21},                     // the other way across the wrap
      {0, MAX, MAX},
      {MIN, 1'800'000'000, -347'483'648},            // further back than 2^31 s: negative, nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.then) + " -> " + std::to_string(c.now));
    EXPECT_EQ(UpgradeManager::SecondsBetween(c.then, c.now), c.elapsed);
  }
}

TEST_F(UpgradeManagerOfflineTest, AnAbsenceAcross2038PaysAndAPauseTimeMoreThan2To31SecondsBackShowsNothing) {
  // 2038-01-19 02:14:07 UTC: an hour before the 32-bit seconds wrap.
  Engine::Clock::SetFixedUtcMs((std::int64_t{std::numeric_limits<std::int32_t>::max()} - 3600) * 1000);
  // The clock stands 3600 s before the wrap, so the stored pause time is a large positive number
  // and the resume reads a negative one. The wrapped difference is still 7200 s, or 120 minutes at
  // 2.5.
  Away(7200);
  ASSERT_EQ(PopUps().size(), 1u);
  EXPECT_FLOAT_EQ(PopUps().back()->Amount(), 2.5f * 120) << "two hours, one of them past the wrap";

  Engine::Application::Preferences().SetInt(UpgradeManager::TIMESTAMP, std::numeric_limits<std::int32_t>::min());
  Engine::Clock::SetFixedUtcMs(std::int64_t{1'800'000'000} * 1000);
  // A resume without a pause before it, because a pause would overwrite the time just stored.
  run.World().Pause(false);
  EXPECT_EQ(PopUps().size(), 1u) << "never a negative time away, never a negative payout";
}

TEST_F(UpgradeManagerOfflineTest, WithoutAStoredPauseAResumeShowsNothingAndAResumeMeasuresFromTheLastPause) {
  run.World().Pause(false);
  EXPECT_TRUE(PopUps().empty()) << "no timestamp counts as no time away";

  run.World().Pause(true);
  Engine::Clock::Shift(30);
  run.World().Pause(false);
  EXPECT_TRUE(PopUps().empty());
  // The earlier resume did not move the stored time, so 30 + 31 = 61 s have passed since the
  // pause, just enough for a pop-up.
  Engine::Clock::Shift(31);
  run.World().Pause(false);  // no pause in between: still from the same pause, 61 s ago
  ASSERT_EQ(PopUps().size(), 1u);
  EXPECT_EQ(Engine::Application::Preferences().GetInt(UpgradeManager::TIMESTAMP, 0), 1'800'000'000)
      << "the resume leaves the pause time as it was";
}

TEST_F(UpgradeManagerOfflineTest, TheEarlyPauseAndQuitEventsStoreThePauseTimeForTheFlushThatFollows) {
  Engine::PreferencesStore& prefs = Engine::Application::Preferences();
  PlumekCore::Events::CoreEvents::SendHighPriorityOnApplicationPauseEvent(false);
  EXPECT_FALSE(prefs.HasKey(UpgradeManager::TIMESTAMP)) << "a resume stores nothing";
  // Sent directly, without pausing the world, so the stored time can come only from the manager's
  // handler for this early event.
  PlumekCore::Events::CoreEvents::SendHighPriorityOnApplicationPauseEvent(true);
  EXPECT_EQ(prefs.GetInt(UpgradeManager::TIMESTAMP, 0), 1'800'000'000);
  Engine::Clock::Shift(90);
  PlumekCore::Events::CoreEvents::SendHighPriorityOnApplicationQuitEvent();
  // The world itself was never paused here, so the quit event stores a new time over the earlier
  // one. After a real pause it must not, as the next test checks.
  EXPECT_EQ(prefs.GetInt(UpgradeManager::TIMESTAMP, 0), 1'800'000'090);
  Engine::Clock::Shift(10);
  run.World().Quit();
  EXPECT_EQ(prefs.GetInt(UpgradeManager::TIMESTAMP, 0), 1'800'000'100) << "and the manager's own quit hook";
}

TEST_F(UpgradeManagerOfflineTest, AQuitFromAPauseKeepsThePauseTime) {
  // Unlike the test above, this one pauses the world itself. From then on neither the early quit
  // event nor the quit hook may move the stored time, or the 50 s already spent away would be
  // lost.
  run.World().Pause(true);
  Engine::Clock::Shift(50);
  PlumekCore::Events::CoreEvents::SendHighPriorityOnApplicationQuitEvent();
  run.World().Quit();
  EXPECT_EQ(Engine::Application::Preferences().GetInt(UpgradeManager::TIMESTAMP, 0), 1'800'000'000)
      << "away since the pause, not since the quit";
}

// A start of the game is a return from away: the first frame opens the pop-up as a resume would.
TEST_F(UpgradeManagerOfflineTest, AStartMoreThanSixtySecondsAfterTheStoredPauseOpensThePopUp) {
  // The text case would be 10,000 s in the past if it were parsed, and the float case further
  // still, so both would pay; showing nothing proves that only a stored integer counts.
  const struct {
    const char* name;
    std::function<void(Engine::PreferencesStore&)> store;
    bool shown;
    float amount;  // 2.5 per whole minute
  } cases[] = {
      {"nothing stored", [](auto&) {}, false, 0},
      {"60 s ago", [](auto& p) { p.SetInt(UpgradeManager::TIMESTAMP, 1'800'000'000 - 60); }, false, 0},
      {"61 s ago", [](auto& p) { p.SetInt(UpgradeManager::TIMESTAMP, 1'800'000'000 - 61); }, true, 2.5f},
      {"2 min 30 s ago", [](auto& p) { p.SetInt(UpgradeManager::TIMESTAMP, 1'800'000'000 - 150); }, true, 5.0f},
      {"in the future", [](auto& p) { p.SetInt(UpgradeManager::TIMESTAMP, 1'800'000'000 + 3600); }, false, 0},
      {"text", [](auto& p) { p.SetString(UpgradeManager::TIMESTAMP, "1799990000"); }, false, 0},
      {"a float", [](auto& p) { p.SetFloat(UpgradeManager::TIMESTAMP, 1.7e9f); }, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::PreferencesStore& prefs = Engine::Application::Preferences();
    // Clears what the previous case stored, which "nothing stored" and the cases of another kind
    // must not inherit.
    prefs.DeleteKey(UpgradeManager::TIMESTAMP);
    c.store(prefs);
    // The start rule applies to a manager's first frame, so each case needs a new one. The
    // fixture's own manager may take its first frame in the first case too; nothing is stored
    // then, so it opens no pop-up. Keep that case first, or the count could rise by two.
    auto fresh = Engine::GameObject::Create("UpgradeManager")->AddComponent<UpgradeManager>();
    // The new manager has not been through the fixture's setup, so it needs the yield of 2.5 per
    // minute that the expected amounts rest on.
    fresh->m_offlineSettings = manager->m_offlineSettings;
    const size_t before = PopUps().size();
    run.World().Step();
    const auto popups = PopUps();
    ASSERT_EQ(popups.size(), before + (c.shown ? 1 : 0));
    if (c.shown) {
      EXPECT_FLOAT_EQ(popups.back()->Amount(), c.amount);
    }
    run.World().Step();
    EXPECT_EQ(PopUps().size(), popups.size()) << "the first frame only";
    // Removes the manager before the next case, so that it takes no part in the frames that
    // follow.
    Engine::DestroyImmediate(&fresh->GetGameObject());
  }
}

}  // namespace
