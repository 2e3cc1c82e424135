/*
 * Checks the game's own fields in the JSON report against state the tests set up through the real
 * components. The fixture starts the save data and the umbrella; each test then stores a balance,
 * registers the report writers and calls BuildReport(). One test runs with a bank, upgrades,
 * counters and pop-ups, the other with nothing but the stored balance.
 */
#include "app/game_report.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/report.h"
#include "core/savedata/save_data_interface.h"
#include "core/savedata/save_data_manager.h"
#include "core/ui/ui_events.h"
#include "core/umbrella/umbrella.h"
#include "game/shooter.h"
#include "game/upgrade_manager.h"
#include "gameplay/economy/simple_bank.h"
#include "platform/prefs/preferences_store.h"
#include "platform/scene/application.h"
#include "platform/scene/counters.h"
#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"

namespace {

using Type = UpgradeManager::UpgradeType;

// Members are built in declaration order, so the test world exists before the save manager and
// before the constructor body creates a game object, and it is destroyed last.
class GameReportTest : public ::testing::Test {
protected:
  GameReportTest() {
    saveData.Initialise(
        Engine::GameObject::Create("SaveDataInterface")->AddComponent<PlumekCore::ProjectSaveDataInterface>().Get());
    // The tests reach the stored balance through Umbrella's Core(), so this has to run before
    // their bodies; only the save manager is supplied and the other services stay null.
    PlumekCore::Umbrella::Instance().InitialiseCoreUmbrella(&saveData, nullptr, nullptr, nullptr, nullptr, nullptr);
  }

  Engine::TestWorld world;
  PlumekCore::SaveDataManager saveData{Engine::Application::Preferences()};
};

TEST_F(GameReportTest, GameFieldsComeFromTheGamesComponents) {
  // A balance stored by an earlier run, read by the bank when it is set up.
  PlumekCore::Umbrella::Instance().Core()->SetLong(PlumekGameplay::SimpleBank::MONEY_KEY, 120);
  App::RegisterGameReportWriters();
  auto bank = PlumekGameplay::SimpleBank::Instance();
  ASSERT_EQ(bank->Money(), 120);
  // The bank started from the stored 120, so adding 35 makes the report's end balance 155 while
  // its start balance stays 120.
  bank->AddMoney(35);
  // The levels are written straight to the preferences, under the key each upgrade type uses,
  // without buying anything.
  Engine::Application::Preferences().SetInt(UpgradeManager::LevelKey(Type::FIRE_RATIO), 4);
  Engine::Application::Preferences().SetInt(UpgradeManager::LevelKey(Type::OFFLINE), 2);
  Engine::Counters::Add("cubes_knocked", 7);
  Engine::Counters::Add("cubes_piped", 5);
  Engine::Counters::Add("objects_spawned", 19);
  Engine::Counters::Add("golden_spawned", 2);
  Engine::Counters::Add("ui_text_overflows", 3);
  // Two events are sent after the writers were registered, and popups_shown is expected to count
  // both, whatever their arguments.
  PlumekCore::Events::UIEvents::SendPopUpShownEvent(1);
  PlumekCore::Events::UIEvents::SendPopUpShownEvent(2);

  nlohmann::json report = App::BuildReport(10, 0.5, 0.1, App::FrameTimes{});
  EXPECT_EQ(report["money_at_start"], 120);
  EXPECT_EQ(report["money"], 155);
  nlohmann::json levels = nlohmann::json::object();  // every upgrade type, bought or not
  for (Type type : Engine::EnumValues<Type>())
    levels[UpgradeManager::TypeName(type)] = type == Type::FIRE_RATIO ? 4 : type == Type::OFFLINE ? 2 : 0;
  EXPECT_EQ(report["levels"], levels);
  // Compared with the shooter's own count instead of a fixed number, as this test fires nothing
  // itself.
  EXPECT_EQ(report["bullets_fired"], Shooter::BulletsFired());
  EXPECT_EQ(report["cubes_knocked"], 7);
  EXPECT_EQ(report["cubes_piped"], 5);
  EXPECT_EQ(report["objects_spawned"], 19);
  EXPECT_EQ(report["golden_spawned"], 2);
  EXPECT_EQ(report["popups_shown"], 2);
  EXPECT_EQ(report["ui_text_overflows"], 3);
}

// No bank is created here, so both money fields have to come from the saved value of 42, and the
// remaining fields must still be present with zeros.
TEST_F(GameReportTest, WithoutABankTheStoredBalanceIsBothStartAndEnd) {
  PlumekCore::Umbrella::Instance().Core()->SetLong(PlumekGameplay::SimpleBank::MONEY_KEY, 42);
  App::RegisterGameReportWriters();
  nlohmann::json report = App::BuildReport(1, 0.0, 0.0, App::FrameTimes{});
  EXPECT_EQ(report["money"], 42);
  EXPECT_EQ(report["money_at_start"], 42);
  EXPECT_EQ(report["bullets_fired"], 0);
  EXPECT_EQ(report["popups_shown"], 0);
  for (UpgradeManager::UpgradeType type : Engine::EnumValues<UpgradeManager::UpgradeType>())
    EXPECT_EQ(report["levels"][UpgradeManager::TypeName(type)], 0);
  // The loop has shown that each type has an entry of 0; the size shows that there are no entries
  // besides those.
  EXPECT_EQ(report["levels"].size(), Engine::EnumCount<UpgradeManager::UpgradeType>());
}

}  // namespace
