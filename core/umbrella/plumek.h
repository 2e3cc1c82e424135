#pragma once
/// The game's static wrapper of the service facade. Every function reads Umbrella::Instance() and
/// forwards to the part named; without that part getters give their defaults and the rest does
/// nothing.
///
///   int level = Plumek::IncrementAndSetInt("progress_manager_level");
///   Plumek::SetLong("simple_bank_money", money);

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/umbrella/umbrella.h"

class Plumek {
public:
  /// The connection check: true in every case; `closeCallback` is never called.
  static bool CheckCanPlay(std::function<void()> closeCallback = {});
  /// True when the internet is not reachable; false before the core starts.
  static bool IsInAirplaneMode();
  static void PlaySFX(const PlumekAudio::AudioClipReference& clipRef, std::uint64_t delay = 0,
                      bool force = true, bool looping = false, std::function<void()> callback = {},
                      int channel = 2, float pitch = 1.0f);
  static void PlayMusic(const PlumekAudio::AudioClipReference& clipRef, std::uint64_t delay = 0,
                        bool force = true, bool looping = false, std::function<void()> callback = {},
                        int channel = 1, float pitch = 1.0f);
  static void PlayOneShotSFX(const PlumekAudio::AudioClipReference& clip, float volume = 1.0f,
                             int channel = 2, float pitch = 1.0f);
  static void TriggerHaptics(PlumekHaptics::Haptics::HapticType type);
  /// Opens the information pop-up (body replaced unless `overrideBodyText` is empty).
  static void ShowPopUpInfo(std::function<void()> closedCallback, const std::string& overrideBodyText = {});
  /// Writes every changed bucket and flushes the preferences store.
  static void Save();

  static std::int32_t GetInt(const std::string& bucketKey, std::int32_t defaultValue, std::string_view subKey = {});
  /// Adds `increment` to the stored integer (0 when absent), stores and returns the sum.
  static std::int32_t IncrementAndSetInt(const std::string& bucketKey, std::string_view subKey = {}, std::int32_t increment = 1);
  static void SetInt(const std::string& bucketKey, std::int32_t value, std::string_view subKey = {});
  static float GetFloat(const std::string& bucketKey, float defaultValue, std::string_view subKey = {});
  static void SetFloat(const std::string& bucketKey, float value, std::string_view subKey = {});
  static bool GetBool(const std::string& bucketKey, bool defaultValue, std::string_view subKey = {});
  static void SetBool(const std::string& bucketKey, bool value, std::string_view subKey = {});
  static std::int64_t GetLong(const std::string& bucketKey, std::int64_t defaultValue, std::string_view subKey = {});
  static void SetLong(const std::string& bucketKey, std::int64_t value, std::string_view subKey = {});
  /// `Core.ReportDamagedValue`: a value read back that its owner cannot use (one error line, the
  /// record kept as a ".corrupt" copy).
  static void ReportDamagedValue(const std::string& bucketKey, const std::string& what, const std::string& instead,
                                 std::string_view subKey = {});
  static std::string GetString(const std::string& bucketKey, const std::string& defaultValue, std::string_view subKey = {});
  static void SetString(const std::string& bucketKey, const std::string& value, std::string_view subKey = {});

  template <class T>
  static std::vector<T> GetList(const std::string& bucketKey, std::string_view subKey = {}) {
    auto* core = PlumekCore::Umbrella::Instance().Core();
    return core ? core->GetList<T>(bucketKey, subKey) : std::vector<T>{};
  }
  template <class T>
  static void SetList(const std::string& bucketKey, const std::vector<T>& list, std::string_view subKey = {}) {
    if (auto* core = PlumekCore::Umbrella::Instance().Core()) core->SetList<T>(bucketKey, list, subKey);
  }
  template <class K, class V>
  static std::optional<std::map<K, V>> GetDictionary(const std::string& bucketKey, std::string_view subKey = {}) {
    auto* core = PlumekCore::Umbrella::Instance().Core();
    return core ? core->GetDictionary<K, V>(bucketKey, subKey) : std::nullopt;
  }
  template <class K, class V>
  static void SetDictionary(const std::string& bucketKey, const std::map<K, V>& map, std::string_view subKey = {}) {
    if (auto* core = PlumekCore::Umbrella::Instance().Core()) core->SetDictionary<K, V>(bucketKey, map, subKey);
  }
};
