#pragma once
/// The service facade: one object through which game code reaches the core services, audio and
/// haptics. The start-up code fills its three parts before any game component uses them.
///
///   auto* core = PlumekCore::Umbrella::Instance().Core();   // nullptr until the core starts
///   if (core) core->SetInt("progress_manager_level", 3);
///
/// Audio and haptics live in layers above this one: their parts are interfaces here, implemented
/// there and handed over with InitialiseAudioUmbrella / InitialiseHapticsUmbrella.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/fwd.h"
#include "core/savedata/save_data_manager.h"
#include "core/ui/ui_types.h"
#include "core/umbrella/haptic_type.h"
#include "core/utils/delegate_ref.h"

namespace PlumekAudio {
struct AudioClipReference;
class AudioSoundList;
}  // namespace PlumekAudio

namespace PlumekCore {

class Umbrella {
public:
  /// Typed key-value access to the save data and the other core services. Without a save data
  /// manager every getter gives its default and every setter, delete and save does nothing.
  class CoreAccess {
  public:
    /// Takes the services as given; none of them is owned.
    CoreAccess(SaveDataManager* saveDataManager, Stats::UseStatsManager* useStatsManager,
               DeviceSettingsManager* deviceSettingsManager,
               LocalPushNotification* localPushNotification, UI::CoreUI* coreUI,
               Network::NetworkSettingsManager* networkSettingsManager);

    std::int32_t GetInt(const std::string& bucketKey, std::int32_t defaultValue, std::string_view subKey = {}) const;
    void SetInt(const std::string& bucketKey, std::int32_t value, std::string_view subKey = {});
    std::int64_t GetLong(const std::string& bucketKey, std::int64_t defaultValue, std::string_view subKey = {}) const;
    /// Stored as the value's decimal text.
    void SetLong(const std::string& bucketKey, std::int64_t value, std::string_view subKey = {});
    /// A value read back that its owner cannot use (a negative balance): one error line naming the
    /// key, `what` it holds and the value used `instead`, and the bucket's record kept as a
    /// ".corrupt" copy (SaveDataManager::ReportDamagedValue). Nothing without a save data manager.
    void ReportDamagedValue(const std::string& bucketKey, const std::string& what, const std::string& instead,
                            std::string_view subKey = {}) const;
    std::string GetString(const std::string& bucketKey, const std::string& defaultValue, std::string_view subKey = {}) const;
    void SetString(const std::string& bucketKey, const std::string& value, std::string_view subKey = {});
    bool GetBool(const std::string& bucketKey, bool defaultValue, std::string_view subKey = {}) const;
    /// Stored as the integer 1 or 0.
    void SetBool(const std::string& bucketKey, bool value, std::string_view subKey = {});
    float GetFloat(const std::string& bucketKey, float defaultValue, std::string_view subKey = {}) const;
    void SetFloat(const std::string& bucketKey, float value, std::string_view subKey = {});
    /// Empty without a save data manager.
    template <class T>
    std::vector<T> GetList(const std::string& bucketKey, std::string_view subKey = {}) const {
      return m_saveDataManager ? m_saveDataManager->GetList<T>(bucketKey, subKey) : std::vector<T>{};
    }
    template <class T>
    void SetList(const std::string& bucketKey, const std::vector<T>& list, std::string_view subKey = {}) {
      if (m_saveDataManager) m_saveDataManager->SetList<T>(bucketKey, subKey, list);
    }
    /// None without a save data manager.
    template <class K, class V>
    std::optional<std::map<K, V>> GetDictionary(const std::string& bucketKey, std::string_view subKey = {}) const {
      if (!m_saveDataManager) return std::nullopt;
      return m_saveDataManager->GetDictionary<K, V>(bucketKey, subKey);
    }
    template <class K, class V>
    void SetDictionary(const std::string& bucketKey, const std::map<K, V>& map, std::string_view subKey = {}) {
      if (m_saveDataManager) m_saveDataManager->SetDictionary<K, V>(bucketKey, subKey, map);
    }
    void DeleteKey(const std::string& bucketKey, std::string_view subKey = {});
    /// Writes every changed bucket, then flushes the preferences store.
    void SaveBucketData();
    Stats::UseStatsManager* GetUseStats() const { return m_useStatsManager; }
    /// The device's two-letter language code; "" without device settings.
    std::string DeviceGetLanguageCode() const;
    /// The device's region code; "" without device settings or when the device gives none.
    std::string DeviceGetRegion() const;
    /// Does nothing on this platform.
    void CreateLocalPushNotification(std::int64_t inMilisecons, const std::string& title,
                                     const std::string& messageBody, const std::string& cancelKey);
    /// Opens the information pop-up on the pop-up canvas, its body text replaced unless
    /// `overrideBodyText` is empty; `closedCallback` runs when it closes. Nothing without a core UI.
    void ShowPopUpInfo(std::function<void()> closedCallback, const std::string& overrideBodyText = {});
    /// The pop-up canvas; none without a core UI.
    UI::CanvasRef GetCanvas() const;
    /// The connection check: true in every case (also without network settings); `closedCallback`
    /// is never called.
    bool CheckForConnectionToPlay(std::function<void()> closedCallback = {});
    /// True when the internet is not reachable; false without network settings.
    bool IsAirplaneMode() const;

    SaveDataManager* GetSaveDataManager() const { return m_saveDataManager; }
    /// The device settings component; none once it is destroyed.
    DeviceSettingsManager* GetDeviceSettingsManager() const;
    UI::CoreUI* GetCoreUI() const { return m_coreUI; }
    Network::NetworkSettingsManager* GetNetworkSettingsManager() const { return m_networkSettingsManager; }

  private:
    SaveDataManager* m_saveDataManager = nullptr;
    Stats::UseStatsManager* m_useStatsManager = nullptr;
    Utils::DelegateRef<DeviceSettingsManager> m_deviceSettingsManager;  // a scene component
    LocalPushNotification* m_localPushNotification = nullptr;
    UI::CoreUI* m_coreUI = nullptr;
    Network::NetworkSettingsManager* m_networkSettingsManager = nullptr;
  };

  /// Sound playback and the music and effects switches; implemented by the audio layer.
  class AudioAccess {
  public:
    virtual ~AudioAccess() = default;
    /// Plays a clip on a channel (2: effects) after `delay`; `callback` runs when it ends.
    virtual void PlaySFX(const PlumekAudio::AudioClipReference& clipRef, std::uint64_t delay = 0,
                         bool force = true, bool looping = false, std::function<void()> callback = {},
                         int channel = 2, float pitch = 1.0f) = 0;
    /// As PlaySFX, on the music channel (1) by default.
    virtual void PlayMusic(const PlumekAudio::AudioClipReference& clipRef, std::uint64_t delay = 0,
                           bool force = true, bool looping = false, std::function<void()> callback = {},
                           int channel = 1, float pitch = 1.0f) = 0;
    /// Plays a clip once over whatever the channel plays.
    virtual void PlayOneShotSFX(const PlumekAudio::AudioClipReference& clip, float volume = 1.0f,
                                int channel = 2, float pitch = 1.0f) = 0;
    virtual void Stop(int channel) = 0;
    /// The game's sound list.
    virtual const PlumekAudio::AudioSoundList* AudioSoundList() const = 0;
    virtual bool SFXEnabled() const = 0;
    virtual void SetSFXEnabled(bool enabled) = 0;
    virtual bool MusicEnabled() const = 0;
    virtual void SetMusicEnabled(bool enabled) = 0;
  };

  /// Haptic pulses and the haptics switch; implemented by the haptics layer.
  class HapticsAccess {
  public:
    virtual ~HapticsAccess() = default;
    virtual void Trigger(PlumekHaptics::Haptics::HapticType hapticType) = 0;
    /// `hapticBurstAmount` pulses, `timeBetweenHapticsBurst` seconds apart.
    virtual void TriggerBurst(int hapticBurstAmount = 15, float timeBetweenHapticsBurst = 0.1f,
                              PlumekHaptics::Haptics::HapticType hapticType =
                                  PlumekHaptics::Haptics::HapticType::MEDIUM) = 0;
    virtual bool GetSupported() const = 0;
    virtual bool GetEnabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
  };

  /// The facade; created on the first call, never replaced.
  static Umbrella& Instance();
  /// Forgets every part; registered with the engine's reset list for test worlds (the running
  /// game never removes a part).
  static void ResetInstance();

  CoreAccess* Core() const { return m_coreAccess.get(); }    ///< nullptr until the core starts.
  AudioAccess* Audio() const { return m_audioAccess.get(); }  ///< nullptr until audio starts.
  HapticsAccess* Haptics() const { return m_hapticsAccess.get(); }  ///< nullptr until haptics start.

  /// Creates the core part from the services (not owned), only when there is none yet.
  void InitialiseCoreUmbrella(SaveDataManager* saveDataManager, Stats::UseStatsManager* useStatsManager,
                              DeviceSettingsManager* deviceSettingsManager,
                              LocalPushNotification* localPushNotification, UI::CoreUI* coreUI,
                              Network::NetworkSettingsManager* networkSettingsManager);
  /// Installs the audio part; a later call replaces it.
  void InitialiseAudioUmbrella(std::unique_ptr<AudioAccess> audio);
  /// Installs the haptics part, only when there is none yet.
  void InitialiseHapticsUmbrella(std::unique_ptr<HapticsAccess> haptics);

private:
  std::unique_ptr<AudioAccess> m_audioAccess;
  std::unique_ptr<CoreAccess> m_coreAccess;
  std::unique_ptr<HapticsAccess> m_hapticsAccess;
};

}  // namespace PlumekCore
