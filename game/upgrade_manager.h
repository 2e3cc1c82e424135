#pragma once
/// The three upgrades a player buys (bigger objects, faster fire, earnings while away): their
/// levels, the price of the next level, the yield of the current one, and the offline rule.
///
///   UpgradeManager::Upgraded.Add(this, &Shooter::UpgradeManager_Upgraded);
///   int level = UpgradeManager::Instance()->GetLevel(UpgradeManager::UpgradeType::FIRE_RATIO);
///   if (manager->CanAfford(type)) manager->Upgrade(type);
///
/// Levels live only in the preferences store, under "level" + the enumerator's name
/// ("levelSIZE", "levelFIRE_RATIO", "levelOFFLINE"), and are read there at every use. A level
/// runs from 0 to its settings' `maxLevel`; one at the maximum cannot be bought further, and a
/// stored level outside that range (written by something else) reads clamped into it, with one
/// error line naming the key and the value. Prices and yields are computed in single precision;
/// a price is truncated toward zero to whole money.
/// On a pause, and at a quit that does not come from a pause, the time is stored under
/// "timestamp" before the save data flushes the store; a resume, or a start of the game, more
/// than 60 seconds later opens the offline-earnings pop-up with the seconds away. The time away
/// is the 32-bit difference of the two 32-bit readings, so it stays right across 2038-01-19; a
/// negative one shows nothing.
///
/// Each upgrade's settings are a designer field given in place or as the path of an
/// UpgradeSettings data asset: "m_sizeSettings": "Data/Upgrades/Size.json".

#include <cstdint>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/enum_range.h"
#include "platform/scene/event.h"
#include "platform/scene/fields.h"
#include "platform/scene/object.h"
#include "core/utils/process_state.h"

class UpgradeManager : public Engine::Component {
public:
  /// The upgrades; the enumerator names are part of the stored keys, so renaming one orphans
  /// its stored level.
  enum class UpgradeType : std::int32_t { SIZE = 0, FIRE_RATIO = 1, OFFLINE = 2 };

  /// Price of a level: startingValue + addPerLevel × levels already bought (money units).
  struct Cost {
    float startingValue = 0.0f;  ///< Price of the first level.
    float addPerLevel = 0.0f;    ///< Price added per level already bought.
    static void DescribeFields(Engine::FieldList<Cost>& f) {
      f.Field("startingValue", &Cost::startingValue);
      f.Field("addPerLevel", &Cost::addPerLevel);
    }
  };
  /// Yield of a level: startingValue + multiplier × level (the level held at the cap).
  struct Benefit {
    float startingValue = 0.0f;  ///< Yield at level 0.
    float multiplier = 0.0f;     ///< Yield added per level.
    static void DescribeFields(Engine::FieldList<Benefit>& f) {
      f.Field("startingValue", &Benefit::startingValue);
      f.Field("multiplier", &Benefit::multiplier);
    }
  };
  /// Highest level of an upgrade whose settings name none.
  static constexpr int DEFAULT_MAX_LEVEL = 99;

  /// Designer record of one upgrade.
  struct UpgradeSettings {
    Cost cost;        ///< Price of each level.
    Benefit benefit;  ///< Yield of each level.
    int cap = -1;  ///< The level above which the benefit stops growing; below 1 means no cap.
    /// The highest level that can be bought (0 or more); also the highest a stored level reads as.
    int maxLevel = DEFAULT_MAX_LEVEL;
    static void DescribeFields(Engine::FieldList<UpgradeSettings>& f) {
      f.Field("cost", &UpgradeSettings::cost);
      f.Field("benefit", &UpgradeSettings::benefit);
      f.Field("cap", &UpgradeSettings::cap);
      f.Field("maxLevel", &UpgradeSettings::maxLevel);
    }
  };

  /// Prefix of each level's preferences key.
  static constexpr const char* LEVEL = "level";
  /// Preferences key of the last pause time (whole seconds since 1970-01-01 UTC).
  static constexpr const char* TIMESTAMP = "timestamp";
  /// Level of an upgrade never bought.
  static constexpr int DEFAULT_LEVEL = 0;
  /// Seconds away that still show nothing on resume; one more opens the pop-up.
  static constexpr int OFFLINE_THRESHOLD_SECONDS = 60;
  /// Resource path of the offline-earnings pop-up.
  static constexpr const char* OFFLINE_POPUP_PATH = "Prefabs/WhileYouWereAwayPopUp";

  /// Receives the type bought and its new level.
  using TypeDelegate = void(UpgradeType upgradeType, int level);
  /// Raised after a level was bought, with the new level.
  static inline Engine::StaticEvent<TypeDelegate> Upgraded;

  /// The component, recorded when it is created (a later one takes over); null once it is gone
  /// or before any was created.
  static Engine::Ref<UpgradeManager> Instance();

  /// The stored level of `type`, 0..GetMaxLevel(type); DEFAULT_LEVEL when none is stored. A
  /// stored level outside that range reads as the nearest end of it, and one that is no integer
  /// as DEFAULT_LEVEL, each with one error line (once per run).
  int GetLevel(UpgradeType type) const;
  /// `maxLevel` of the type's settings (0 when the designer gave less); DEFAULT_MAX_LEVEL for a
  /// value outside the enumeration.
  int GetMaxLevel(UpgradeType type) const;
  /// The level is at its maximum: nothing more to buy.
  bool IsMaxLevel(UpgradeType type) const { return GetLevel(type) >= GetMaxLevel(type); }
  /// `cost.startingValue` of the type's settings; 0 for a value outside the enumeration.
  float GetStartingCost(UpgradeType type) const;
  /// `cost.addPerLevel`; 0 outside the enumeration.
  float GetMultiplier(UpgradeType type) const;
  /// `benefit.startingValue`; 0 outside the enumeration.
  float GetStartingBenefit(UpgradeType type) const;
  /// `benefit.multiplier`; 0 outside the enumeration.
  float GetBenefitMult(UpgradeType type) const;
  /// `cap`; 0 outside the enumeration.
  int GetCap(UpgradeType type) const;

  /// Price of the next level in money units: startingValue + addPerLevel × level in single
  /// precision, truncated toward zero. Grows without limit; the cap does not stop it.
  std::int64_t GetCost(UpgradeType type) const;
  /// Yield of the current level: startingValue + multiplier × min(level, cap) (the level
  /// unchanged when cap < 1), in single precision.
  float GetBenefit(UpgradeType type) const;
  /// The bank's money ≥ GetCost(type), below the maximum level only.
  bool CanAfford(UpgradeType type) const;
  /// Buys one level: the bank is asked for the price (its refusal is not consulted: callers test
  /// CanAfford first), the level + 1 is stored, then Upgraded is raised. At the maximum level
  /// nothing happens: no payment, no level, no event.
  void Upgrade(UpgradeType type);
  /// Raises Upgraded; nothing without subscribers.
  static void SendUpgraded(UpgradeType upgradeType, int level);
  /// Money earned per minute while away: GetBenefit(OFFLINE).
  float GetEarningsPerMinute() const { return GetBenefit(UpgradeType::OFFLINE); }

  /// The enumerator's name ("SIZE", "FIRE_RATIO", "OFFLINE"); the number's text for others.
  static std::string TypeName(UpgradeType type);
  /// The preferences key of the type's level: LEVEL + TypeName(type).
  static std::string LevelKey(UpgradeType type);

  /// Seconds from the 32-bit reading `then` to the 32-bit reading `now`, as their 32-bit
  /// difference: right across the wrap of 2038-01-19, negative when `then` lies ahead.
  static std::int32_t SecondsBetween(std::int32_t then, std::int32_t now);

  /// Records this component as the Instance; subscribes to the core's early pause and quit
  /// events, which come before the save data flushes the store.
  void OnCreated() override;
  /// A start of the game: the offline-earnings pop-up opens as on a resume.
  void OnFirstFrame() override;
  /// Pause: stores the time. Resume: opens the offline-earnings pop-up when more than 60 seconds
  /// passed since the stored pause (none when nothing readable is stored or the time went back).
  void OnApplicationPaused(bool paused) override;
  /// Stores the time, for a start after the quit (a quit from a pause keeps the pause's time).
  void OnApplicationQuitting() override;
  /// Unsubscribes from the core's events.
  void OnDestroyed() override;

  /// The three settings fields, each in place or as a data asset path.
  static void DescribeFields(Engine::FieldList<UpgradeManager>& f);

  /// One upgrade's settings as a designer field: written in place in the scene
  /// ({"cost": {...}, "benefit": {...}, "cap": 10}) or as the path of an upgrade settings data
  /// asset under the asset root ("Data/Upgrades/Size.json"), whose values are taken at load.
  struct UpgradeSettingsField : UpgradeSettings {
    UpgradeSettingsField() = default;
    /// Takes the values of `settings` (code and tests set a field this way).
    UpgradeSettingsField(const UpgradeSettings& settings) : UpgradeSettings(settings) {}
  };

  UpgradeSettingsField m_sizeSettings;     ///< Designer data of SIZE.
  UpgradeSettingsField m_ratioSettings;    ///< Designer data of FIRE_RATIO.
  UpgradeSettingsField m_offlineSettings;  ///< Designer data of OFFLINE.

private:
  const UpgradeSettings& Settings(UpgradeType type) const;
  /// The pause time reaches the store before the save data flushes it (pause and quit alike).
  void CoreEvents_HighPriorityOnApplicationPause(bool paused);
  void CoreEvents_HighPriorityOnApplicationQuit();
  static void StorePauseTime();
  void StoreQuitTime() const;
  /// Opens the pop-up when the stored pause time lies more than 60 seconds back.
  static void OfferOfflineEarnings();
  /// Opens the pop-up for `elapsed` seconds away.
  static void ShowOfflineEarnings(int elapsed);

  static inline PlumekCore::Utils::ProcessState<Engine::Ref<UpgradeManager>> s_instance;
  bool m_paused = false;  ///< Between a pause and the next resume.
};

// The values designer data may hold; a file naming another is refused as it loads.
ENGINE_ENUM(UpgradeManager::UpgradeType, SIZE, FIRE_RATIO, OFFLINE)
