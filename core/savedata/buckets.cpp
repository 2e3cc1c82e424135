/*
 * Maps each bucket's keys to that bucket in the key map the caller passes in, and SaveDataManager
 * later finds the bucket for a read, write or delete through that map.
 */
#include "core/savedata/buckets.h"

namespace PlumekCore::SaveData {

void BucketDevice::AddKeys(KeyBucketMap& keys) { RegisterKey(keys, VENDOR_ID); }

void BucketUseStats::AddKeys(KeyBucketMap& keys) {
  // A key constant left out of this list has no bucket, so its reads give the default and its
  // writes are refused.
  for (const char* key : {SESSION_COUNT, BOOT_COUNT, INSTALL_TIME, SESSION_COUNT_THIS_VERSION,
                          BOOT_COUNT_THIS_VERSION, SESSION_FINISHED_TIME_STAMP,
                          ACCUMULATIVE_SESSION_TIME, TOTAL_NUMBER_OF_PLAYS, INTERSTITIALS_WATCHED,
                          CURRENT_INSTALL_VERSION, ORIGINAL_INSTALL_VERSION}) {
    RegisterKey(keys, key);
  }
}

void BucketAudio::AddKeys(KeyBucketMap& keys) {
  RegisterKey(keys, MUSIC_ENABLED);
  RegisterKey(keys, SFX_ENABLED);
}

void BucketHaptic::AddKeys(KeyBucketMap& keys) { RegisterKey(keys, HAPTIC_ENABLED); }

void BucketGameplaySubmodule::AddKeys(KeyBucketMap& keys) {
  RegisterKey(keys, SIMPLE_BANK_MONEY);
  RegisterKey(keys, PROGRESS_MANAGER_LEVEL);
}

void BucketGameplay::AddKeys(KeyBucketMap& keys) { RegisterKey(keys, SAMPLE_KEY); }

}  // namespace PlumekCore::SaveData
