#include "core/bootstrap/bootstrap.h"

#include "core/bootstrap/core_events.h"
#include "core/bootstrap/core_service_factories.h"
#include "core/diagnostics/diagnostics_logger.h"
#include "core/diagnostics/shared_systems.h"
#include "core/services/local_push_notification.h"
#include "core/services/network_settings.h"
#include "core/ui/core_ui.h"
#include "platform/input/input.h"
#include "platform/prefs/preferences_store.h"
#include "platform/scene/application.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reset_list.h"

namespace PlumekCore {

using Debugging::DiagnosticsLogger;
using Debugging::SharedSystems;
using Severity = Debugging::DiagnosticsLogger::Severity;

// The services live for the whole run, also past the start-up object's own destruction (the
// facade keeps plain pointers to them); the test world lets them go.
std::vector<std::shared_ptr<void>>& Bootstrap::KeepAlive() {
  static std::vector<std::shared_ptr<void>> s_services;
  static const bool s_registered = [] {
    Engine::ResetList::Add([] { s_services.clear(); });
    return true;
  }();
  (void)s_registered;
  return s_services;
}

namespace {
Engine::GameObject* CreateSurvivor(const std::string& name, Engine::Transform* parent) {
  Engine::GameObject* object = Engine::GameObject::Create(name, parent);
  object->MarkSurviveSceneLoad();
  return object;
}
}  // namespace

Engine::Ref<Bootstrap>& Bootstrap::s_instance() {
  static Engine::Ref<Bootstrap> s_bootstrap;
  static const bool s_registered = [] {
    Engine::ResetList::Add([] { s_bootstrap = nullptr; });
    return true;
  }();
  (void)s_registered;
  return s_bootstrap;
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
    return;
  }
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

void Bootstrap::InitAppDelegateLoudspeaker() {
  Engine::GameObject* object = CreateSurvivor("AppDelegateLoudspeaker", nullptr);
  m_appDelegateLoudspeaker = object->AddComponent<AppDelegateLoudspeaker>();
  m_appDelegateLoudspeaker->SetReady();
  if (!m_memoryWarningSubscribed) {
    AppDelegateLoudspeaker::MemoryWarningReceived.Add(this, &Bootstrap::HandleRecievedMemoryWarning);
    m_memoryWarningSubscribed = true;
  }
}

void Bootstrap::InitDeviceSettingsManager() {
  Engine::GameObject* object = CreateSurvivor("DeviceSettingsManager", GetTransform().Parent());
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

void Bootstrap::InitAudio() {
  auto& initAudio = CoreServiceFactories::Get().initAudio;
  if (!initAudio) {
    DiagnosticsLogger::Log(SharedSystems::AUDIO, Severity::WARNING, "no audio layer registered: audio stays off");
    return;
  }
  m_audioManager = initAudio(m_audioInterface.Get());
  if (m_audioManager) KeepAlive().push_back(m_audioManager);
}

void Bootstrap::InitHaptics() {
  auto& initHaptics = CoreServiceFactories::Get().initHaptics;
  if (!initHaptics) {
    DiagnosticsLogger::Log(SharedSystems::HAPTICS, Severity::WARNING, "no haptics layer registered: haptics stay off");
    return;
  }
  Engine::GameObject* object = CreateSurvivor("Haptics", GetTransform().Parent());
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
  if (prefs.GetInt(PERMISSIONS_ASKED_KEY, 0) != 0) return;
  DeviceSettingsManager* device = m_deviceSettingsManager.Get();
  if (device != nullptr && device->Settings().CheckWriteExternalPermission()) return;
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
  UseStatsPause(paused);
  SaveDataPause(paused);
  if (m_localPushNotification) m_localPushNotification->DoOnApplicationPause(paused);
  Events::CoreEvents::SendLowPriorityOnApplicationPauseEvent(paused);
}

void Bootstrap::OnApplicationQuitting() {
  Events::CoreEvents::SendHighPriorityOnApplicationQuitEvent();
  SaveDataQuit();
  Events::CoreEvents::SendLowPriorityOnApplicationQuitEvent();
}

void Bootstrap::HandleRecievedMemoryWarning() {
  // The engine keeps no assets that it could release on its own yet; the warning is recorded.
  DiagnosticsLogger::Log(SharedSystems::CORE, Severity::WARNING, "memory warning received");
}

void Bootstrap::OnDestroyed() {
  if (m_memoryWarningSubscribed) {
    AppDelegateLoudspeaker::MemoryWarningReceived.Remove(this, &Bootstrap::HandleRecievedMemoryWarning);
    m_memoryWarningSubscribed = false;
  }
}

}  // namespace PlumekCore
