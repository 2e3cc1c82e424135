#pragma once
/// The start-up object: the first of the program's own code to run. When it is created it brings
/// up the core services in a fixed order, then activates the scene objects that use them:
///
///   1. diagnostics logger              7. core UI holder
///   2. save data with every bucket     8. network settings
///   3. usage statistics                9. the service facade's core part
///   4. notification broadcaster       10. audio (the audio layer's slot)
///   5. device settings                11. "Haptics" (the haptics layer's slot)
///   6. local notifications            12. the scene execution order, first to last
///
/// Afterwards it forwards pause, resume and quit to the services that keep state (so the save
/// data reaches the disk), asks for the storage permission at most once per installation on its
/// first frame, and raises the back-key event when the device's back key is pressed. A second
/// start-up object is removed with its scene object at once; nothing is created twice.

#include <memory>
#include <vector>

#include "core/fwd.h"
#include "core/savedata/save_data_interface.h"
#include "core/services/app_delegate_loudspeaker.h"
#include "core/services/device_settings_manager.h"
#include "core/ui/core_ui_interface.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace PlumekCore {

class Bootstrap : public Engine::Component {
public:
  /// Preferences-store key of the once-per-installation storage-permission question.
  static constexpr const char* PERMISSIONS_ASKED_KEY = "permissions_asked";

  static void DescribeFields(Engine::FieldList<Bootstrap>& f);

  /// The live start-up object, or none.
  static Engine::Ref<Bootstrap> Instance() { return s_instance(); }

  /// Memory-warning handler: releases the assets nothing references any more.
  void HandleRecievedMemoryWarning();

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnApplicationPaused(bool paused) override;
  void OnApplicationQuitting() override;
  void OnDestroyed() override;

  // Designer data.
  Engine::Ref<Interface::CoreUIInterface> m_coreUIInterface;
  /// Creates the project's save buckets (none: only the framework's buckets).
  Engine::Ref<SaveDataInterface> m_saveDataInterface;
  /// The scene object holding the audio interface (mixer, snapshots, sound list). An object, not
  /// the component: the audio layer sits above this one and finds its interface there.
  Engine::Ref<Engine::GameObject> m_audioInterface;
  std::vector<Engine::Ref<Engine::GameObject>> m_sceneExecutionOrder;

  // The services, for the start-up object's own steps and for tests.
  SaveDataManager* GetSaveDataManager() const { return m_saveDataManager.get(); }
  Stats::UseStatsManager* GetUseStatsManager() const { return m_useStatsManager.get(); }
  Engine::Ref<AppDelegateLoudspeaker> GetAppDelegateLoudspeaker() const { return m_appDelegateLoudspeaker; }
  Engine::Ref<DeviceSettingsManager> GetDeviceSettingsManager() const { return m_deviceSettingsManager; }
  LocalPushNotification* GetLocalPushNotification() const { return m_localPushNotification.get(); }
  UI::CoreUI* GetCoreUI() const { return m_coreUI.get(); }
  Network::NetworkSettingsManager* GetNetworkSettingsManager() const { return m_networkSettingsManager.get(); }
  void* GetAudioManager() const { return m_audioManager.get(); }
  Engine::Ref<Engine::Component> GetHapticsManager() const { return m_hapticsManager; }

private:
  static Engine::Ref<Bootstrap>& s_instance();
  static std::vector<std::shared_ptr<void>>& KeepAlive();

  void InitDebugger();
  void InitCore();
  void InitSaveData();
  void InitAppDelegateLoudspeaker();
  void InitDeviceSettingsManager();
  void InitLocalPushNotification();
  void InitCoreUI();
  void InitNetworkManager();
  void InitCoreUmbrella();
  void InitAudio();
  void InitHaptics();
  void InitSceneExecutionOrder();
  void AskAndroidPermissions();

  std::shared_ptr<SaveDataManager> m_saveDataManager;
  std::shared_ptr<Stats::UseStatsManager> m_useStatsManager;
  Engine::Ref<AppDelegateLoudspeaker> m_appDelegateLoudspeaker;
  Engine::Ref<DeviceSettingsManager> m_deviceSettingsManager;
  std::shared_ptr<LocalPushNotification> m_localPushNotification;
  std::shared_ptr<UI::CoreUI> m_coreUI;
  std::shared_ptr<Network::NetworkSettingsManager> m_networkSettingsManager;
  std::shared_ptr<void> m_audioManager;
  Engine::Ref<Engine::Component> m_hapticsManager;
  bool m_memoryWarningSubscribed = false;
};

}  // namespace PlumekCore
