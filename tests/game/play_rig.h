#pragma once
// What the shooter, upgrade, pop-up and heads-up display tests start from: a headless world with
// input, the user-interface event system and physics; the save data on the world's preferences
// store; an audio part that records what is played and a haptics part that records pulses.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/savedata/save_data_interface.h"
#include "core/savedata/save_data_manager.h"
#include "core/ui/core_ui.h"
#include "core/ui/core_ui_interface.h"
#include "core/umbrella/umbrella.h"
#include "game/upgrade_manager.h"
#include "gameplay/economy/simple_bank.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/preferences_store.h"
#include "platform/scene/application.h"
#include "platform/testing/test_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

#include "tests/game/recording_services.h"

namespace PlayTest {

using PlumekCore::Umbrella;

using GameTest::RecordingAudio;
using GameTest::RecordingHaptics;
using Played = GameTest::SoundCall;

/// The world and the services; derived fixtures build their scene in SetUp.
class PlayFixture : public ::testing::Test {
protected:
  PlayFixture() {
    m_world.emplace();  // resets every static: facade, singletons, events, counters
    m_world->AddSystem<Engine::InputSystem>();
    m_world->AddSystem<Engine::PhysicsWorld>(Engine::PhysicsSettings{});
    m_world->AddSystem<Engine::EventSystem>();
    m_saveData = std::make_unique<PlumekCore::SaveDataManager>(Engine::Application::Preferences());
    // The game's own buckets, so the bank's key has its bucket as in the shipped program.
    m_saveData->Initialise(
        Engine::GameObject::Create("SaveDataInterface")->AddComponent<PlumekCore::ProjectSaveDataInterface>().Get());
    // The pop-up canvas, reached through the core UI as the running game does.
    m_popUpCanvas = Engine::GameObject::Create("PopUpCanvas");
    m_popUpCanvas->AddComponent<Engine::RectTransform>();
    auto canvas = m_popUpCanvas->AddComponent<Engine::Canvas>();
    auto ui = m_popUpCanvas->AddComponent<PlumekCore::Interface::CoreUIInterface>();
    ui->m_canvas = canvas;
    m_coreUI.Initialise(ui.Get());
    Umbrella::Instance().InitialiseCoreUmbrella(m_saveData.get(), nullptr, nullptr, nullptr, &m_coreUI, nullptr);
    auto audio = std::make_unique<RecordingAudio>();
    m_audio = audio.get();
    Umbrella::Instance().InitialiseAudioUmbrella(std::move(audio));
    Umbrella::Instance().InitialiseHapticsUmbrella(std::make_unique<RecordingHaptics>(m_haptics));
  }
  ~PlayFixture() override {
    m_world.reset();
    m_saveData.reset();
  }

  Engine::TestWorld& World() { return *m_world; }
  Engine::GameObject& PopUpCanvas() { return *m_popUpCanvas; }

  /// An upgrade manager with these prices: SIZE 10 + 5 per level, FIRE_RATIO 20 + 2.5 per level,
  /// OFFLINE 50 + 10 per level yielding 2.5 + 0.5 per level.
  UpgradeManager& MakeUpgradeManager() {
    auto manager = Engine::GameObject::Create("UpgradeManager")->AddComponent<UpgradeManager>();
    manager->m_sizeSettings.cost = {10.0f, 5.0f};
    manager->m_ratioSettings.cost = {20.0f, 2.5f};
    manager->m_offlineSettings.cost = {50.0f, 10.0f};
    manager->m_offlineSettings.benefit = {2.5f, 0.5f};
    return *manager;
  }
  /// Stores a level as if it had been bought.
  static void SetLevel(UpgradeManager::UpgradeType type, int level) {
    Engine::Application::Preferences().SetInt(UpgradeManager::LevelKey(type), level);
  }
  static PlumekGameplay::SimpleBank& Bank() { return *PlumekGameplay::SimpleBank::Instance(); }
  RecordingAudio& Audio() { return *m_audio; }
  const std::vector<PlumekHaptics::Haptics::HapticType>& Haptics() const { return m_haptics; }

private:
  std::optional<Engine::TestWorld> m_world;
  std::unique_ptr<PlumekCore::SaveDataManager> m_saveData;
  PlumekCore::UI::CoreUI m_coreUI;
  Engine::Ref<Engine::GameObject> m_popUpCanvas;
  RecordingAudio* m_audio = nullptr;
  std::vector<PlumekHaptics::Haptics::HapticType> m_haptics;
};

}  // namespace PlayTest
