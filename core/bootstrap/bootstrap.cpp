/*
 * Brings the core services up from OnCreated, unless a start-up object is already there, and then
 * passes the application's life-cycle calls on to them. The order of the steps matters: later ones
 * read members that earlier ones fill, the facade receives plain pointers to services already
 * built, and the listed scene objects are switched on last. Services held by shared pointers sit
 * both in a member and in the KeepAlive list. Pause and quit are framed by CoreEvents, so
 * listeners can act before or after the services' own steps.
 */
#include "core/bootstrap/bootstrap.h"

#include "core/bootstrap/core_events.h"
#include "core/bootstrap/core_service_factories.h"
#include "core/diagnostics/diagnostics_logger.h"
#include "core/extensions/preferences_extension.h"
#include "core/diagnostics/shared_systems.h"
#include "core/bootstrap/time_utils.h"
#include "core/savedata/save_data_manager.h"
#include "core/services/local_push_notification.h"
#include "core/services/network_settings.h"
#include "core/stats/use_stats_manager.h"
#include "core/ui/core_ui.h"
#include "core/umbrella/umbrella.h"
#include "platform/assets/assets.h"
#include "platform/input/input.h"
#include "platform/prefs/preferences_store.h"
#include "platform/scene/application.h"
#include "platform/scene/game_object.h"
#include "core/utils/process_state.h"

namespace PlumekCore {

using Debugging::DiagnosticsLogger;
using Debugging::SharedSystems;
using Severity = Debugging::DiagnosticsLogger::Severity;

// The services live for the whole run, also past the start-up object's own destruction (the
// facade keeps plain pointers to them); the test world lets them go.
std::vector<std::shared_ptr<void>>& Bootstrap::KeepAlive() {
  // Pointers to void let services of unrelated types share one list; each is still destroyed
  // through the deleter of its real type.
  static Utils::ProcessState<std::vector<std::shared_ptr<void>>> s_services;
  return s_services.Get();
}

namespace {
Engine::Ref<Engine::GameObject> CreateSurvivor(const std::string& name, Engine::Transform* parent) {
  auto object = Engine::GameObject::Create(name, parent);
  object->MarkSurviveSceneLoad();
  return object;
}
}  // namespace

Engine::Ref<Bootstrap>& Bootstrap::s_instance() {
  static Utils::ProcessState<Engine::Ref<Bootstrap>> s_bootstrap;
  return s_bootstrap.Get();
}

void Bootstrap::DescribeFields(Engine::FieldList<Bootstrap>& f) {
  f.Field("m_coreUIInterface", &Bootstrap::m_coreUIInterface);
  f.Field("m_saveDataInterface", &Bootstrap::m_saveDataInterface);
  f.Field("m_audioInterface", &Bootstrap::m_audioInterface);
  f.Field("m_sceneExecutionOrder", &Bootstrap::m_sceneExecutionOrder);
}

// --- start-up ------------------------------------------------------------------------------------

void Bootstrap::OnCreated() {
  if (s_instance()) {
    // The first scene was loaded again: the services exist already.
    Engine::DestroyImmediate(&GetGameObject());
    // The object has just been destroyed, so nothing below may run on it.
    return;
  }
  // Set before the steps below, so code they run can already reach this object through Instance().
  s_instance() = this;
  GetGameObject().MarkSurviveSceneLoad();
  InitDebugger();
  InitCore();
  InitAudio();
  InitHaptics();
  InitSceneExecutionOrder();
}

void Bootstrap::InitDebugger() {
  DiagnosticsLogger::Start(SharedSystems::Systems);
  DiagnosticsLogger::Log(SharedSystems::CORE, Severity::INFO, "start-up");
}

void Bootstrap::InitCore() {
  InitSaveData();
  InitAppDelegateLoudspeaker();
  InitDeviceSettingsManager();
  InitLocalPushNotification();
  InitCoreUI();
  InitNetworkManager();
  InitCoreUmbrella();
}

void Bootstrap::InitSaveData() {
  m_saveDataManager = std::make_shared<SaveDataManager>(Engine::Application::Preferences());
  m_saveDataManager->Initialise(m_saveDataInterface.Get());
  m_useStatsManager = std::make_shared<Stats::UseStatsManager>(&Utils::TimeUtils::GetEpochTimeMills);
  // The statistics work on the save data manager, so that one is created and initialised first.
  // The clock is handed over as a function, not as a fixed time.
  m_useStatsManager->Initialise(*m_saveDataManager);
  KeepAlive().push_back(m_saveDataManager);
  KeepAlive().push_back(m_useStatsManager);
}

void Bootstrap::InitAppDelegateLoudspeaker() {
  auto object = CreateSurvivor("AppDelegateLoudspeaker", nullptr);
  m_appDelegateLoudspeaker = object->AddComponent<AppDelegateLoudspeaker>();
  m_appDelegateLoudspeaker->SetReady();
  // The flag keeps a repeated call from adding the handler twice and tells OnDestroyed whether
  // there is anything to remove.
  if (!m_memoryWarningSubscribed) {
    AppDelegateLoudspeaker::MemoryWarningReceived.Add(this, &Bootstrap::HandleRecievedMemoryWarning);
    m_memoryWarningSubscribed = true;
  }
}

void Bootstrap::InitDeviceSettingsManager() {
  // Made a sibling of the start-up object, not its child.
  auto object = CreateSurvivor("DeviceSettingsManager", GetTransform().Parent());
  m_deviceSettingsManager = object->AddComponent<DeviceSettingsManager>();
}

void Bootstrap::InitLocalPushNotification() {
  m_localPushNotification = std::make_shared<LocalPushNotification>();
  KeepAlive().push_back(m_localPushNotification);
}

void Bootstrap::InitCoreUI() {
  m_coreUI = std::make_shared<UI::CoreUI>();
  m_coreUI->Initialise(m_coreUIInterface.Get());
  KeepAlive().push_back(m_coreUI);
}

void Bootstrap::InitNetworkManager() {
  m_networkSettingsManager = std::make_shared<Network::NetworkSettingsManager>();
  m_networkSettingsManager->Initialise(m_coreUIInterface.Get());
  KeepAlive().push_back(m_networkSettingsManager);
}

void Bootstrap::InitCoreUmbrella() {
  // Passes whatever the members hold at this moment, so this has to stay the last step of
  // InitCore: a service created later would reach the facade as null. Audio and haptics are not
  // passed here; their factories hand them over.
  Umbrella::Instance().InitialiseCoreUmbrella(m_saveDataManager.get(), m_useStatsManager.get(),
                                              m_deviceSettingsManager.Get(), m_localPushNotification.get(),
                                              m_coreUI.get(), m_networkSettingsManager.get());
}

void Bootstrap::InitAudio() {
  auto& initAudio = CoreServiceFactories::Get().initAudio;
  if (!initAudio) {
    DiagnosticsLogger::Log(SharedSystems::AUDIO, Severity::WARNING, "no audio layer registered: audio stays off");
    return;
  }
  m_audioManager = initAudio(m_audioInterface.Get());
  // The factory may return null, which is not kept.
  if (m_audioManager) KeepAlive().push_back(m_audioManager);
}

void Bootstrap::InitHaptics() {
  auto& initHaptics = CoreServiceFactories::Get().initHaptics;
  if (!initHaptics) {
    DiagnosticsLogger::Log(SharedSystems::HAPTICS, Severity::WARNING, "no haptics layer registered: haptics stay off");
    return;
  }
  auto object = CreateSurvivor("Haptics", GetTransform().Parent());
  // Not entered in KeepAlive: the manager is a component and lives with its scene object, which
  // survives scene loads.
  m_hapticsManager = initHaptics(*object);
}

void Bootstrap::InitSceneExecutionOrder() {
  for (size_t i = 0; i < m_sceneExecutionOrder.size(); ++i) {
    Engine::GameObject* object = m_sceneExecutionOrder[i].Get();
    if (object == nullptr) {
      // One missing entry must not keep the rest of the scene asleep.
      Engine::Log::Error("scene execution order entry " + std::to_string(i) + " is none", &GetGameObject());
      continue;
    }
    object->SetActive(true);
  }
}

// --- first frame: storage permission ---------------------------------------------------------------

void Bootstrap::AskAndroidPermissions() {
  Engine::PreferencesStore& prefs = Engine::Application::Preferences();
  // A value of another kind reads as not asked, with one error line naming it.
  if (PlumekGameplay::PreferencesExtension::GetCheckedInt(prefs, PERMISSIONS_ASKED_KEY).value_or(0) != 0) return;
  DeviceSettingsManager* device = m_deviceSettingsManager.Get();
  // Returns without storing the key, so the question stays open for a later start at which this
  // check fails.
  if (device != nullptr && device->Settings().CheckWriteExternalPermission()) return;
  // Stored before the request goes out and whatever the answer, so a refusal does not bring the
  // question back at the next start.
  prefs.SetInt(PERMISSIONS_ASKED_KEY, 1);
  if (device != nullptr && !device->Settings().IsStoragePermissionGranted()) device->Settings().RequestStoragePermission();
}

void Bootstrap::OnFirstFrame() { AskAndroidPermissions(); }

void Bootstrap::OnUpdate() {
  if (Engine::Input::BackPressed()) Events::CoreEvents::SendSystemBackPressedEvent();
}

// --- pause, resume, quit ---------------------------------------------------------------------------

void Bootstrap::OnApplicationPaused(bool paused) {
  Events::CoreEvents::SendHighPriorityOnApplicationPauseEvent(paused);
  // The statistics take their step before the save data, so what they change there can still be
  // part of this save. The null checks cover a call that arrives before the services are built.
  if (m_useStatsManager) m_useStatsManager->DoOnApplicationPause(paused);
  if (m_saveDataManager) m_saveDataManager->DoOnApplicationPause(paused);
  if (m_localPushNotification) m_localPushNotification->DoOnApplicationPause(paused);
  Events::CoreEvents::SendLowPriorityOnApplicationPauseEvent(paused);
}

void Bootstrap::OnApplicationQuitting() {
  Events::CoreEvents::SendHighPriorityOnApplicationQuitEvent();
  // Of the services, only the save data has a step on quit. A high-priority listener can still
  // change data ahead of it; a low-priority one runs after it.
  if (m_saveDataManager) m_saveDataManager->DoOnApplicationQuit();
  Events::CoreEvents::SendLowPriorityOnApplicationQuitEvent();
}

void Bootstrap::HandleRecievedMemoryWarning() {
  DiagnosticsLogger::Log(SharedSystems::CORE, Severity::WARNING, "memory warning received: unloading unused assets");
  Engine::Assets::UnloadUnused();
}

void Bootstrap::OnDestroyed() {
  // The event is static and outlives this object, so a handler left in it would point at a
  // destroyed component. A duplicate start-up object never subscribed, so it skips this and leaves
  // the first one's subscription alone.
  if (m_memoryWarningSubscribed) {
    AppDelegateLoudspeaker::MemoryWarningReceived.Remove(this, &Bootstrap::HandleRecievedMemoryWarning);
    m_memoryWarningSubscribed = false;
  }
}

}  // namespace PlumekCore
