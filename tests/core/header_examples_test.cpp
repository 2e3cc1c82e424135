// The usage blocks at the top of the framework headers a game programmer starts from, compiled and
// run as they are written there. Each block sits verbatim between BEGIN and END markers naming its
// header; the first test checks that the headers still show exactly these blocks.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../platform/scene/header_examples.h"
#include "core/bootstrap/core_events.h"
#include "core/bootstrap/routine_runner.h"
#include "core/bootstrap/scene_singleton.h"
#include "core/diagnostics/diagnostics_logger.h"
#include "core/diagnostics/shared_systems.h"
#include "core/services/device_settings_manager.h"
#include "core/ui/core_ui_interface.h"
#include "core/utils/delegate_ref.h"
#include "core/savedata/save_data_interface.h"
#include "core/savedata/save_data_manager.h"
#include "core/umbrella/plumek.h"
#include "core/umbrella/umbrella.h"
#include "core/utils/compression.h"
#include "core/utils/json_serializer.h"
#include "core/utils/json_value.h"
#include "core/utils/process_state.h"
#include "platform/testing/test_world.h"

namespace HeaderExamples {
namespace {

using namespace PlumekCore;
using namespace PlumekCore::Utils;

TEST(CoreHeaderExamplesTest, EveryBlockHereIsTheOneItsHeaderShows) {
  EXPECT_EQ(BlocksMissingFromHeaders(CONVEYOR_SOURCE_DIR, "tests/core/header_examples_test.cpp", ""),
            std::vector<std::string>{});
}

class CoreHeaderExamples : public ::testing::Test {
protected:
  void SetUp() override { Umbrella::ResetInstance(); }
  void TearDown() override { Umbrella::ResetInstance(); }
  Engine::TestWorld world;
};

TEST_F(CoreHeaderExamples, SaveDataUmbrellaAndPlumekReadAndWriteTheSameKeys) {
  PlumekCore::ProjectSaveDataInterface projectSaveDataInterface;
  // BEGIN core/savedata/save_data_manager.h
  PlumekCore::SaveDataManager saveData;         // on Engine::Application::Preferences()
  saveData.Initialise(&projectSaveDataInterface);  // creates and loads every bucket
  saveData.SetInt("progress_manager_level", "", 3);
  int level = saveData.GetInt("progress_manager_level", "", 0);
  saveData.DoOnApplicationPause(true);          // writes changed buckets, flushes the store
  // END core/savedata/save_data_manager.h
  EXPECT_EQ(level, 3);

  Umbrella::Instance().InitialiseCoreUmbrella(&saveData, nullptr, nullptr, nullptr, nullptr, nullptr);
  {
    // BEGIN core/umbrella/umbrella.h
    auto* core = PlumekCore::Umbrella::Instance().Core();   // nullptr until the core starts
    if (core) core->SetInt("progress_manager_level", 3);
    // END core/umbrella/umbrella.h
  }
  const int64_t money = 250;
  {
    // BEGIN core/umbrella/plumek.h
    int level = Plumek::IncrementAndSetInt("progress_manager_level");
    Plumek::SetLong("simple_bank_money", money);
    // END core/umbrella/plumek.h
    EXPECT_EQ(level, 4);
  }
  EXPECT_EQ(saveData.GetInt("progress_manager_level", "", 0), 4);
  EXPECT_EQ(Plumek::GetLong("simple_bank_money", 0), 250);
}

// BEGIN core/bootstrap/scene_singleton.h
class GameManager : public PlumekCore::SceneSingleton<GameManager> {
public:
  int m_levelCount = 0;

protected:
  void Init() override { m_levelCount = 3; }               // one-time loading
  void OnSingletonCreated() override { ++m_levelCount; }   // the kept instance's creation hook
};
// END core/bootstrap/scene_singleton.h

TEST_F(CoreHeaderExamples, SingletonIsMadeOnDemandAndInitialisedOnce) {
  // BEGIN core/bootstrap/scene_singleton.h (use)
  GameManager::Instance()->m_levelCount += 1;   // throws MissingReferenceError when none
  if (auto manager = GameManager::Instance()) manager->m_levelCount -= 1;   // none once quitting
  // END core/bootstrap/scene_singleton.h (use)
  auto manager = GameManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->m_levelCount, 4);
  EXPECT_EQ(GameManager::Instance(), manager);
  EXPECT_EQ(manager->m_levelCount, 4) << "Init runs once";
}

TEST_F(CoreHeaderExamples, JsonTablesRoundTripThroughTheWriterAndReader) {
  // BEGIN core/utils/json_value.h
  JsonTable table;
  table.Set("progress_manager_level", 3);
  const JsonValue* found = table.Find("progress_manager_level");       // null: no such key
  const int32_t* level = found != nullptr ? found->GetIf<int32_t>() : nullptr;  // null: another type
  // END core/utils/json_value.h
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(*level, 3);
  EXPECT_EQ(table.Find("nothing"), nullptr);

  // BEGIN core/utils/json_serializer.h
  std::optional<std::string> text = JsonSerializer::JsonEncode(table);   // none: not writable
  bool ok = false;
  JsonValue value = JsonSerializer::JsonDecode(*text, ok);               // none when !ok
  // END core/utils/json_serializer.h
  EXPECT_TRUE(ok);
  EXPECT_EQ(value, JsonValue(table));

  const std::string json = *text;
  {
    // BEGIN core/utils/compression.h
    auto packed = Compression::CompressStringGZip(json);          // *packed is Base64 text
    auto text = Compression::DecompressStringGZip(*packed);       // !text: text.Error() says why
    // END core/utils/compression.h
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, json);
  }
}

// BEGIN core/utils/process_state.h
int& PopupsActive() {
  static PlumekCore::Utils::ProcessState<int> s_popupsActive;
  return s_popupsActive.Get();
}
// END core/utils/process_state.h

TEST(CoreHeaderExamplesTest, ProcessStateStartsFreshInEveryTestWorld) {
  {
    Engine::TestWorld world;
    PopupsActive() = 2;
  }
  Engine::TestWorld world;
  EXPECT_EQ(PopupsActive(), 0);
}

TEST_F(CoreHeaderExamples, DeviceSettingsAreReachedThroughTheFacade) {
  const char* lang = std::getenv("LANG");
  const std::string savedLang = lang != nullptr ? lang : "";
  setenv("LANG", "de_AT.UTF-8", 1);  // read when the settings are made
  auto object = Engine::GameObject::Create("DeviceSettingsManager");
  auto manager = object->AddComponent<DeviceSettingsManager>();
  if (lang != nullptr) setenv("LANG", savedLang.c_str(), 1); else unsetenv("LANG");
  Umbrella::Instance().InitialiseCoreUmbrella(nullptr, nullptr, manager.Get(), nullptr, nullptr, nullptr);
  // BEGIN core/services/device_settings_manager.h
  auto* core = PlumekCore::Umbrella::Instance().Core();                  // the start-up object sets it
  auto* device = core != nullptr ? core->GetDeviceSettingsManager() : nullptr;
  std::string language = device != nullptr ? device->Settings().GetLanguageCode() : "en";
  // END core/services/device_settings_manager.h
  EXPECT_EQ(language, "de");
}

TEST_F(CoreHeaderExamples, DiagnosticsLinesOfAStartedSystemReachTheLog) {
  const std::string_view systems[] = {Debugging::SharedSystems::NETWORK};
  Debugging::DiagnosticsLogger::Start(systems);
  const int errorsBefore = Engine::Log::ErrorCount();
  {
    using namespace PlumekCore::Debugging;
    // BEGIN core/diagnostics/diagnostics_logger.h
    using PlumekCore::Debugging::DiagnosticsLogger;
    DiagnosticsLogger::Log(SharedSystems::NETWORK, DiagnosticsLogger::Severity::WARNING, "offline");
    // END core/diagnostics/diagnostics_logger.h
  }
  EXPECT_EQ(Engine::Log::ErrorCount(), errorsBefore) << "a warning is no error line";
}

// A plain object that fades through the application-long routine runner.
class Fader {
public:
  float m_volume = 1.0f;
  Engine::Routine FadeVolume(float to, float seconds) {
    const float from = m_volume;
    for (float t = 0.0f; t < seconds; t += Engine::Time::DeltaTime()) {
      m_volume = from + (to - from) * t / seconds;
      co_await Engine::NextFrame{};
    }
    m_volume = to;
  }
  void Start() {
    // BEGIN core/bootstrap/routine_runner.h
    m_fade = PlumekCore::RoutineRunner::Instance()->Run(FadeVolume(0.0f, 0.5f));
    PlumekCore::RoutineRunner::Instance()->Stop(m_fade);
    // END core/bootstrap/routine_runner.h
  }
  Engine::RoutineHandle m_fade;
};

TEST_F(CoreHeaderExamples, RoutineRunnerRunsAndStopsAPlainObjectsRoutine) {
  Fader fader;
  fader.m_volume = 0.8f;
  fader.Start();  // runs the first step at once, then stops it
  world.Step(40);
  EXPECT_FLOAT_EQ(fader.m_volume, 0.8f) << "stopped after its first step";
}

TEST_F(CoreHeaderExamples, DelegateRefReadsAsNoneOnceItsComponentIsDestroyed) {
  using PlumekCore::UI::CoreUI;
  auto object = Engine::GameObject::Create("CoreUIInterface");
  auto coreUIInterface = object->AddComponent<PlumekCore::Interface::CoreUIInterface>();
  // BEGIN core/utils/delegate_ref.h
  Utils::DelegateRef<CoreUI::IDelegate> m_delegate = coreUIInterface;   // a component
  if (CoreUI::IDelegate* del = m_delegate.Get()) del->GetCanvas();       // none once destroyed
  // END core/utils/delegate_ref.h
  EXPECT_TRUE(m_delegate);
  Engine::DestroyImmediate(object);
  EXPECT_FALSE(m_delegate);
}

class Recorder : public Engine::Component {
public:
  std::vector<std::string> m_heard;
  void OnCreated() override {
    // BEGIN core/bootstrap/core_events.h
    PlumekCore::Events::CoreEvents::highPriorityOnApplicationPause.Add(this, &Recorder::OnPause);
    PlumekCore::Events::CoreEvents::SystemBackPressed.Add(this, &Recorder::OnBackPressed);
    // END core/bootstrap/core_events.h
  }
  void OnPause(bool paused) { m_heard.push_back(paused ? "pause" : "resume"); }
  void OnBackPressed() { m_heard.push_back("back"); }
};

TEST_F(CoreHeaderExamples, CoreEventsReachTheirSubscribers) {
  auto recorder = Engine::GameObject::Create("Recorder")->AddComponent<Recorder>();
  Events::CoreEvents::SendHighPriorityOnApplicationPauseEvent(true);
  Events::CoreEvents::SendSystemBackPressedEvent();
  EXPECT_EQ(recorder->m_heard, (std::vector<std::string>{"pause", "back"}));
}

}  // namespace
}  // namespace HeaderExamples
