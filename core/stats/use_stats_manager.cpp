/*
 * Keeps boot, session and play-time statistics directly in the save data, so the getters read
 * stored values and give zero or empty text before Initialise. Initialise counts the boot and
 * opens the first session. After that, pause and resume must alternate to have an effect: a pause
 * closes the session and adds its length, a resume opens the next one. Time spent paused is not
 * counted as play.
 */
#include "core/stats/use_stats_manager.h"

#include "core/bootstrap/time_utils.h"
#include "core/savedata/buckets.h"
#include "core/savedata/save_data_manager.h"
#include "platform/scene/application.h"

namespace PlumekCore::Stats {

using SaveData::BucketUseStats;

UseStatsManager::UseStatsManager(Clock clock) : m_clock(std::move(clock)) {
  if (!m_clock) m_clock = &Utils::TimeUtils::GetEpochTimeMills;
}

// Needs m_saveData to be set; callers run after Initialise stores it or after a null check. A
// missing key counts from 0.
void UseStatsManager::Increment(const char* key) {
  m_saveData->SetInt(key, "", m_saveData->GetInt(key, "", 0) + 1);
}

void UseStatsManager::Initialise(SaveDataManager& saveData) {
  m_saveData = &saveData;
  const std::int64_t now = m_clock();
  m_sessionStart = now;
  m_paused = false;
  // The default of -1 marks a missing entry, so an existing install time is kept on later boots.
  if (saveData.GetLong(BucketUseStats::INSTALL_TIME, "", -1) < 0) {
    saveData.SetLong(BucketUseStats::INSTALL_TIME, "", now);
  }
  const std::string& version = Engine::Application::Version();
  if (saveData.GetString(BucketUseStats::ORIGINAL_INSTALL_VERSION, "", "").empty()) {
    saveData.SetString(BucketUseStats::ORIGINAL_INSTALL_VERSION, "", version);
  }
  // The per-version counts must be cleared before the increments below. With 7 boots stored and a
  // changed version, the total becomes 8 and the count for this version goes to 0, then 1.
  if (saveData.GetString(BucketUseStats::CURRENT_INSTALL_VERSION, "", "") != version) {
    saveData.SetString(BucketUseStats::CURRENT_INSTALL_VERSION, "", version);
    saveData.SetInt(BucketUseStats::BOOT_COUNT_THIS_VERSION, "", 0);
    saveData.SetInt(BucketUseStats::SESSION_COUNT_THIS_VERSION, "", 0);
  }
  Increment(BucketUseStats::BOOT_COUNT);
  Increment(BucketUseStats::BOOT_COUNT_THIS_VERSION);
  Increment(BucketUseStats::SESSION_COUNT);
  Increment(BucketUseStats::SESSION_COUNT_THIS_VERSION);
}

void UseStatsManager::DoOnApplicationPause(bool pause) {
  if (!m_saveData) return;
  const std::int64_t now = m_clock();
  if (pause) {
    // A repeated pause would otherwise add the same stretch of play twice.
    if (m_paused) return;
    m_paused = true;
    m_saveData->SetLong(BucketUseStats::SESSION_FINISHED_TIME_STAMP, "", now);
    // A start at 1000 and a pause at 61000 add 60000 ms; if the clock has moved backwards, 0 is
    // added instead of a negative time.
    const std::int64_t played = now > m_sessionStart ? now - m_sessionStart : 0;
    m_saveData->SetLong(BucketUseStats::ACCUMULATIVE_SESSION_TIME, "",
                        m_saveData->GetLong(BucketUseStats::ACCUMULATIVE_SESSION_TIME, "", 0) + played);
  } else {
    // A resume without a preceding pause must not count a session, since Initialise has already
    // counted the first.
    if (!m_paused) return;
    m_paused = false;
    m_sessionStart = now;
    Increment(BucketUseStats::SESSION_COUNT);
    Increment(BucketUseStats::SESSION_COUNT_THIS_VERSION);
  }
}

std::int32_t UseStatsManager::GetSessionCount() const {
  return m_saveData ? m_saveData->GetInt(BucketUseStats::SESSION_COUNT, "", 0) : 0;
}

std::int32_t UseStatsManager::GetBootCount() const {
  return m_saveData ? m_saveData->GetInt(BucketUseStats::BOOT_COUNT, "", 0) : 0;
}

std::int64_t UseStatsManager::GetInstallTime() const {
  return m_saveData ? m_saveData->GetLong(BucketUseStats::INSTALL_TIME, "", 0) : 0;
}

std::int64_t UseStatsManager::GetAccumulativeSessionTime() const {
  return m_saveData ? m_saveData->GetLong(BucketUseStats::ACCUMULATIVE_SESSION_TIME, "", 0) : 0;
}

std::string UseStatsManager::GetOriginalInstallVersion() const {
  return m_saveData ? m_saveData->GetString(BucketUseStats::ORIGINAL_INSTALL_VERSION, "", "") : "";
}

}  // namespace PlumekCore::Stats
