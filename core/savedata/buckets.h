#pragma once
/// The buckets of this program. The first four belong to the framework and are created by the
/// save data manager itself; the last two are the project's (see ProjectSaveDataInterface).

#include <string>

#include "core/savedata/bucket_base.h"

namespace PlumekCore::SaveData {

/// Device identity.
class BucketDevice : public BucketBase {
public:
  static constexpr const char* BUCKET_KEY = "BUCKET_DEVICE";
  static constexpr const char* VENDOR_ID = "vendor_id";
  std::string GetBucketKey() const override { return BUCKET_KEY; }
  void AddKeys(KeyBucketMap& keys) override;
  void ProcessDataFromDisk() override {}
};

/// Usage statistics: counts as integers, times as decimal text of milliseconds, versions as text.
class BucketUseStats : public BucketBase {
public:
  static constexpr const char* BUCKET_KEY = "BUCKET_USE_STATS";
  static constexpr const char* SESSION_COUNT = "stats_session_count";
  static constexpr const char* BOOT_COUNT = "stats_boot_count";
  static constexpr const char* INSTALL_TIME = "stats_install_time";
  static constexpr const char* SESSION_COUNT_THIS_VERSION = "stats_session_count_this_version";
  static constexpr const char* BOOT_COUNT_THIS_VERSION = "stats_boot_count_this_version";
  static constexpr const char* SESSION_FINISHED_TIME_STAMP = "stats_session_finished_time_stamp";
  static constexpr const char* ACCUMULATIVE_SESSION_TIME = "accumulative_session_time";
  static constexpr const char* TOTAL_NUMBER_OF_PLAYS = "total_number_of_plays";
  static constexpr const char* INTERSTITIALS_WATCHED = "interstitials_watched";
  static constexpr const char* CURRENT_INSTALL_VERSION = "current_install_version";
  static constexpr const char* ORIGINAL_INSTALL_VERSION = "original_install_version";
  std::string GetBucketKey() const override { return BUCKET_KEY; }
  void AddKeys(KeyBucketMap& keys) override;
};

/// The music and effects switches (booleans stored as 1 and 0).
class BucketAudio : public BucketBase {
public:
  static constexpr const char* BUCKET_KEY = "Audio";
  static constexpr const char* MUSIC_ENABLED = "MUSIC_ENABLED";
  static constexpr const char* SFX_ENABLED = "SFX_ENABLED";
  std::string GetBucketKey() const override { return BUCKET_KEY; }
  void AddKeys(KeyBucketMap& keys) override;
};

/// The haptics switch (boolean stored as 1 and 0).
class BucketHaptic : public BucketBase {
public:
  static constexpr const char* BUCKET_KEY = "BUCKET_HAPTIC_MANAGER";
  static constexpr const char* HAPTIC_ENABLED = "haptic_enabled";
  std::string GetBucketKey() const override { return BUCKET_KEY; }
  void AddKeys(KeyBucketMap& keys) override;
};

/// The gameplay toolkit's money (decimal text of a 64-bit integer) and progress level.
class BucketGameplaySubmodule : public BucketBase {
public:
  static constexpr const char* BUCKET_KEY = "BUCKET_GAMEPLAYSUBMODULE";
  static constexpr const char* SIMPLE_BANK_MONEY = "simple_bank_money";
  static constexpr const char* PROGRESS_MANAGER_LEVEL = "progress_manager_level";
  std::string GetBucketKey() const override { return BUCKET_KEY; }
  void AddKeys(KeyBucketMap& keys) override;
};

/// The game's own bucket; its one key has no user.
class BucketGameplay : public BucketBase {
public:
  static constexpr const char* BUCKET_KEY = "BUCKET_GAMEPLAY";
  static constexpr const char* SAMPLE_KEY = "sample_ley";
  std::string GetBucketKey() const override { return BUCKET_KEY; }
  void AddKeys(KeyBucketMap& keys) override;
};

}  // namespace PlumekCore::SaveData
