/*
 * Brings the services up in a test world and checks the start-up order, a repeated load of the
 * first scene, the storage permission question, the order of pause and quit events, the release of
 * unreferenced assets and the back key. The fixture installs its own audio and haptics factories,
 * which write a snapshot of the existing services to a shared journal, so that the start-up order
 * can be compared as text. The factories have to be in place before a scene is placed or loaded,
 * because start-up calls them. Tests that depend on frames step the world afterwards.
 */
#include "core/bootstrap/bootstrap.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/bootstrap/core_events.h"
#include "core/bootstrap/core_service_factories.h"
#include "core/diagnostics/diagnostics_logger.h"
#include "core/services/network_settings.h"
#include "platform/assets/assets.h"
#include "platform/input/input.h"
#include "platform/render/render_assets.h"
#include "platform/prefs/preferences_store.h"
#include "platform/scene/application.h"
#include "core/savedata/buckets.h"
#include "core/savedata/save_data_interface.h"
#include "core/savedata/save_data_manager.h"
#include "core/stats/use_stats_manager.h"
#include "core/umbrella/umbrella.h"
#include "startup_scene.h"

namespace {

using namespace FrameworkTest;
using Engine::GameObject;
using Engine::Ref;
using PlumekCore::Bootstrap;
using PlumekCore::CoreServiceFactories;
using PlumekCore::Events::CoreEvents;

// What the haptics slot adds in these tests.
class HapticsStandIn : public Engine::Component {};

class BootstrapTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The journal is not a member of the fixture, so entries from an earlier test have to go
    // first.
    Journal().clear();
    auto& factories = CoreServiceFactories::Get();
    // Runs before its result is stored: the expected "audio" entry lists no audio manager yet,
    // while the "haptics" entry after it does. The shared int merely stands for a started service.
    factories.initAudio = [this](GameObject*) {
      ++m_audioStarts;
      Note("audio");
      return std::make_shared<int>(1);
    };
    // The caller makes the object and hands it in; keeping a reference lets a test check its name
    // and its parent later.
    factories.initHaptics = [this](GameObject& haptics) -> Engine::Ref<Engine::Component> {
      Note("haptics");
      m_hapticsObject = &haptics;
      return haptics.AddComponent<HapticsStandIn>();
    };
  }

  // Notes a step with what exists at that moment.
  void Note(const std::string& step) {
    // Called from inside the factories, so Instance() must already answer while start-up is still
    // running.
    auto b = Bootstrap::Instance();
    // The words follow the fixed order of the checks below, not the order of creation. In the
    // expected audio entry "facade" stands before "broadcaster", although the first entry shows
    // the broadcaster there and no facade yet. Creation order shows only from comparing one entry
    // with the next.
    std::string state = step + ":";
    if (PlumekCore::Debugging::DiagnosticsLogger::IsStarted()) state += " logger";
    if (b->GetSaveDataManager() != nullptr) state += " save";
    if (b->GetUseStatsManager() != nullptr) state += " stats";
    if (PlumekCore::Umbrella::Instance().Core() != nullptr) state += " facade";
    if (b->GetAppDelegateLoudspeaker() != nullptr) state += " broadcaster";
    if (b->GetDeviceSettingsManager() != nullptr) state += " device";
    if (b->GetLocalPushNotification() != nullptr) state += " notifications";
    if (b->GetCoreUI() != nullptr) state += " ui";
    if (b->GetNetworkSettingsManager() != nullptr) state += " network";
    if (b->GetAudioManager() != nullptr) state += " audio";
    if (b->GetHapticsManager() != nullptr) state += " haptics";
    Journal().push_back(state);
  }

  // Declared before m_hapticsObject, so the reference is destroyed before the world it points
  // into.
  Engine::TestWorld world;
  int m_audioStarts = 0;
  Ref<GameObject> m_hapticsObject;
};

TEST_F(BootstrapTest, ServicesComeUpInOrderBeforeTheListedObjects) {
  StartupScene scene(world, {"First", "Second"});
  auto parent = world.CreateDetached("Parent");
  scene.root->GetTransform().SetParent(&parent->GetTransform());
  // The start-up object now hangs below Parent and is no root any more, so Parent takes the place
  // in the list of roots.
  scene.roots[1] = parent;
  auto ready = [this] { Note("broadcaster-ready"); };
  // Added before the scene is placed, because the event is raised during start-up; a later handler
  // would miss it.
  PlumekCore::AppDelegateLoudspeaker::LoudspeakerReady.Add(this, ready);

  auto bootstrap = scene.Place(world);
  ASSERT_NE(bootstrap, nullptr);
  // The listed objects come last, after both service factories have run. Their entries are bare
  // names because they do not go through Note.
  EXPECT_EQ(Journal(), (std::vector<std::string>{
                           "broadcaster-ready: logger save stats broadcaster",
                           "audio: logger save stats facade broadcaster device notifications ui network",
                           "haptics: logger save stats facade broadcaster device notifications ui network audio",
                           "First",
                           "Second",
                       }));
  EXPECT_TRUE(bootstrap->GetGameObject().SurvivesSceneLoad());
  ASSERT_NE(m_hapticsObject, nullptr);
  EXPECT_EQ(m_hapticsObject->Name(), "Haptics");
  EXPECT_EQ(m_hapticsObject->GetTransform().Parent(), &parent->GetTransform()) << "beside the start-up object";
  EXPECT_EQ(bootstrap->GetDeviceSettingsManager()->GetTransform().Parent(), &parent->GetTransform());
  EXPECT_EQ(bootstrap->GetAppDelegateLoudspeaker()->GetGameObject().Name(), "AppDelegateLoudspeaker");
  EXPECT_TRUE(bootstrap->GetAppDelegateLoudspeaker()->GetGameObject().SurvivesSceneLoad());
  auto* core = PlumekCore::Umbrella::Instance().Core();
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(core->GetSaveDataManager(), bootstrap->GetSaveDataManager());
  EXPECT_EQ(core->GetUseStats(), bootstrap->GetUseStatsManager());
  EXPECT_EQ(core->GetCoreUI(), bootstrap->GetCoreUI());
  EXPECT_EQ(core->GetNetworkSettingsManager(), bootstrap->GetNetworkSettingsManager());
  // The scene's save data interface supplied the project's buckets.
  ASSERT_NE(bootstrap->GetSaveDataManager()->GetBucketForKey("simple_bank_money"), nullptr);
  EXPECT_EQ(bootstrap->GetSaveDataManager()->GetBucketForKey("simple_bank_money")->GetBucketKey(),
            "BUCKET_GAMEPLAYSUBMODULE");
  EXPECT_EQ(core->GetInt("stats_boot_count", 0), 1) << "the usage statistics counted this boot";
}

TEST_F(BootstrapTest, LoadingTheFirstSceneAgainKeepsOneOfEverything) {
  // The roots are built anew on each load, so the second load brings another start-up object that
  // has to give way to the first.
  world.AddScene("Boot", [this] { return StartupScene(world).roots; });
  ASSERT_TRUE(world.LoadScene("Boot"));
  auto first = Bootstrap::Instance();
  ASSERT_TRUE(world.LoadScene("Boot"));
  // Lets destruction that waits for the end of the frame finish before anything is counted.
  world.Step(1);

  EXPECT_EQ(Bootstrap::Instance(), first);
  EXPECT_EQ(world.FindAllActive<Bootstrap>().size(), 1u);
  EXPECT_EQ(world.FindAllActive<PlumekCore::AppDelegateLoudspeaker>().size(), 1u);
  EXPECT_EQ(world.FindAllActive<PlumekCore::DeviceSettingsManager>().size(), 1u);
  EXPECT_EQ(m_audioStarts, 1);
  int bootstrapObjects = 0;
  world.VisitActiveObjects([&](GameObject& o) {
    // Counted by name and not by component, so that an object left behind without its Bootstrap
    // component would show as well.
    bootstrapObjects += o.Name() == "Bootstrap";
    return false;
  });
  EXPECT_EQ(bootstrapObjects, 1) << "the newcomer went with its scene object";
  EXPECT_EQ(PlumekCore::Umbrella::Instance().Core()->GetSaveDataManager(), first->GetSaveDataManager());
  EXPECT_EQ(PlumekCore::Umbrella::Instance().Core()->GetInt("stats_boot_count", 0), 1) << "not loaded or counted again";
}

// Does without the fixture because each row needs a world of its own: the flag stored by the first
// row must not reach the second, which expects to read 0.
TEST(BootstrapPermissionTest, StoragePermissionIsAskedAtMostOncePerInstallation) {
  struct Case {
    int askedBefore;
    bool pluginReportsPresent;
    bool osGranted;
    int askedAfter;
    int requests;
  };
  const Case cases[] = {
      {1, false, false, 1, 0},  // asked before: never again, whatever the answer was
      {0, true, false, 0, 0},   // present: the flag stays 0 and the question comes back next start
      {0, false, false, 1, 1},  // missing and not granted: asked once, the request is made
      {0, false, true, 1, 0},   // missing in the plug-in but granted: flagged, no request
  };
  for (const Case& c : cases) {
    Engine::TestWorld caseWorld;
    // A row with 0 leaves the key unset, as on a fresh installation, instead of storing a zero.
    if (c.askedBefore != 0) Engine::Application::Preferences().SetInt(Bootstrap::PERMISSIONS_ASKED_KEY, c.askedBefore);
    auto bootstrap = StartupScene(caseWorld).Place(caseWorld);
    auto& device = bootstrap->GetDeviceSettingsManager()->Settings();
    // Both answers are set after the scene is placed and before the first step, so this relies on
    // the question being decided in the frames that follow and not during start-up itself.
    device.SetWritePermissionPresent(c.pluginReportsPresent);
    device.SetStoragePermissionGranted(c.osGranted);
    caseWorld.Step(3);
    EXPECT_EQ(Engine::Application::Preferences().GetInt(Bootstrap::PERMISSIONS_ASKED_KEY, 0), c.askedAfter)
        << c.askedBefore << c.pluginReportsPresent << c.osGranted;
    EXPECT_EQ(device.PermissionRequestCount(), c.requests) << c.askedBefore << c.pluginReportsPresent << c.osGranted;
  }
}

// Between the two: the save data writes the changed buckets and flushes the store, so a value set
// in a high-priority handler is in the file by the time the low-priority handlers run.
TEST_F(BootstrapTest, PauseAndQuitRaiseHighPriorityFirstAndLowPriorityLast) {
  // The process id keeps test runs that go on at the same time out of each other's directory.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("bootstrap-pause-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  // Opened before the scene is placed, so that the save data made at start-up works on this file
  // from the beginning.
  ASSERT_TRUE(Engine::Application::Preferences().Open(dir / "prefs.sqlite3"));
  StartupScene scene(world);
  scene.Place(world);
  auto saveDataInterface = scene.root->GetComponent<PlumekCore::ProjectSaveDataInterface>();
  const std::string key = PlumekCore::SaveData::BucketGameplaySubmodule::PROGRESS_MANAGER_LEVEL;
  // What the file holds now, read as a fresh start would read it.
  auto onDisk = [&] {
    Engine::PreferencesStore file;
    EXPECT_TRUE(file.Open(dir / "prefs.sqlite3"));
    PlumekCore::SaveDataManager saved(file);
    saved.Initialise(saveDataInterface.Get());
    return saved.GetIntInternal(key, {}, -1);
  };
  auto* core = PlumekCore::Umbrella::Instance().Core();
  std::vector<std::string> seen;
  CoreEvents::highPriorityOnApplicationPause.Add(this, [&](bool p) {
    seen.push_back(p ? "high pause" : "high resume");
    // Set on pause only. The low-priority handler on resume therefore still reads the 7 that the
    // pause wrote.
    if (p) core->SetInt(key, 7);
  });
  CoreEvents::lowPriorityOnApplicationPause.Add(this, [&](bool p) {
    seen.push_back(std::string(p ? "low pause" : "low resume") + " " + std::to_string(onDisk()));
  });
  CoreEvents::highPriorityOnApplicationQuit.Add(this, [&] {
    seen.push_back("high quit");
    // A different value from the one set on pause, so that quitting has to write again: without
    // that write the last entry would read 7.
    core->SetInt(key, 8);
  });
  CoreEvents::lowPriorityOnApplicationQuit.Add(this, [&] { seen.push_back("low quit " + std::to_string(onDisk())); });
  world.Step(1);
  world.Pause(true);
  world.Pause(false);
  world.Quit();
  EXPECT_EQ(seen, (std::vector<std::string>{"high pause", "low pause 7", "high resume", "low resume 7", "high quit",
                                            "low quit 8"}));
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

TEST_F(BootstrapTest, MemoryWarningUnloadsTheAssetsNothingReferences) {
  std::filesystem::path root = std::filesystem::temp_directory_path() / ("memory-warning-" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "Resources/Materials");
  std::ofstream(root / "Resources/Materials/Held.json") << R"({ "name": "Held", "colour": "#E8504A" })";
  std::ofstream(root / "Resources/Materials/Dropped.json") << R"({ "name": "Dropped", "colour": "#202020" })";
  std::ofstream(root / "Resources/Plain.json") << R"({ "root": { "id": "p", "name": "Plain" } })";
  Engine::Assets::SetRoot(root);
  StartupScene(world).Place(world);
  std::shared_ptr<Engine::Material> held = Engine::RenderAssets::LoadMaterial("Materials/Held").ValueOr(nullptr);
  // The temporary shared pointer ends with this statement, so from here on nothing in the test
  // keeps the material alive. That it has not expired at the assertion below shows the cache
  // holding it.
  std::weak_ptr<Engine::Material> dropped = Engine::RenderAssets::LoadMaterial("Materials/Dropped").ValueOr(nullptr);
  Engine::Ref<Engine::GameObject> plainTemplate = Engine::Assets::LoadTemplate("Plain").ValueOr(nullptr);
  ASSERT_TRUE(held && !dropped.expired() && plainTemplate != nullptr);

  // Material and template are treated differently: a material goes when the cache is its last
  // owner, while a template is kept. The comparisons below are of pointers, so a reloaded copy
  // with equal contents would fail them.
  PlumekCore::AppDelegateLoudspeaker::ReceiveMemoryWarning();
  EXPECT_TRUE(dropped.expired()) << "only the cache held it";
  EXPECT_EQ(Engine::RenderAssets::LoadMaterial("Materials/Held").Value(), held) << "still shared with its user";
  EXPECT_EQ(Engine::Assets::LoadTemplate("Plain").Value(), plainTemplate) << "templates stay";
  // Cache and root are not part of the fixture, so they are put back by hand; otherwise later
  // tests would look for assets in a directory that is removed here.
  Engine::Assets::ClearCache();
  Engine::Assets::SetRoot("assets");
  std::filesystem::remove_all(root);
}

TEST_F(BootstrapTest, BackKeyRaisesTheSystemBackEvent) {
  // The queued key is handled by the input system as the world steps, so the system has to be
  // added for this test.
  world.AddSystem<Engine::InputSystem>();
  StartupScene(world).Place(world);
  int backs = 0;
  CoreEvents::SystemBackPressed.Add(this, [&] { ++backs; });
  world.Step(1);
  Engine::Input::QueueBack();
  // Steps twice for one queued key, so the exact count also shows that the event is not raised
  // again in the next frame.
  world.Step(2);
  EXPECT_EQ(backs, 1);
}

}  // namespace
