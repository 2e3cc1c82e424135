#pragma once
// A headless world with the save data on a preferences file, so a test can restart the
// application on the same file: what the bank, resources and widget tests start from.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/savedata/save_data_interface.h"
#include "core/ui/core_ui.h"
#include "core/ui/core_ui_interface.h"
#include "core/savedata/save_data_manager.h"
#include "core/umbrella/umbrella.h"
#include "platform/prefs/preferences_store.h"
#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"
#include "platform/ui/canvas.h"

#include "tests/support/temp_dir.h"

namespace EconomyTest {

using TempDir = TestSupport::TempDir;

/// One run of the application: a world, the save data on the store file and the facade's core
/// part with a pop-up canvas. Restart() saves like a pause, ends the run and starts a new one on
/// the same file.
class AppRun {
public:
  explicit AppRun(bool withSaveData = true) : m_withSaveData(withSaveData) { Start(); }
  ~AppRun() { Stop(); }

  Engine::TestWorld& World() { return *m_world; }
  Engine::PreferencesStore& Store() { return *m_store; }
  /// The canvas pop-ups open on.
  Engine::GameObject& PopUpCanvas() { return *m_canvas; }

  void Restart() {
    if (m_saveData) m_saveData->DoOnApplicationPause(true);
    Stop();
    Start();
  }

private:
  void Start() {
    m_world.emplace();  // resets every static: facade, singletons, events
    m_store = std::make_unique<Engine::PreferencesStore>();
    Engine::Status opened = m_store->Open(m_dir.Path() / "prefs.sqlite3");
    if (!opened) throw std::runtime_error(opened.Error());
    m_canvas = Engine::GameObject::Create("PopUpCanvas");
    auto ui = m_canvas->AddComponent<PlumekCore::Interface::CoreUIInterface>();
    ui->m_canvas = m_canvas->AddComponent<Engine::Canvas>();
    m_coreUI = std::make_unique<PlumekCore::UI::CoreUI>();
    m_coreUI->Initialise(ui.Get());
    if (m_withSaveData) {
      m_saveData = std::make_unique<PlumekCore::SaveDataManager>(*m_store);
      // The game's own buckets, so "simple_bank_money" has its bucket as in the shipped program.
      auto buckets = Engine::GameObject::Create("SaveDataInterface")->AddComponent<PlumekCore::ProjectSaveDataInterface>();
      m_saveData->Initialise(buckets.Get());
    }
    PlumekCore::Umbrella::Instance().InitialiseCoreUmbrella(m_saveData.get(), nullptr, nullptr, nullptr, m_coreUI.get(),
                                                           nullptr);
  }
  void Stop() {
    m_world.reset();
    m_coreUI.reset();
    m_saveData.reset();
    m_store.reset();
  }

  TempDir m_dir;
  bool m_withSaveData;
  std::optional<Engine::TestWorld> m_world;
  std::unique_ptr<Engine::PreferencesStore> m_store;
  std::unique_ptr<PlumekCore::SaveDataManager> m_saveData;
  std::unique_ptr<PlumekCore::UI::CoreUI> m_coreUI;
  Engine::Ref<Engine::GameObject> m_canvas;
};

}  // namespace EconomyTest
