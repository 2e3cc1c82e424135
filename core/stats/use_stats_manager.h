#pragma once
/// Usage statistics, kept in the bucket "BUCKET_USE_STATS": boots and play periods in total and
/// for this version, the install time, the last pause time and the accumulated play time (times
/// in milliseconds since 1970 UTC, stored as decimal text), the current and the first version.

#include <cstdint>
#include <functional>
#include <string>

namespace PlumekCore {
class SaveDataManager;
}

namespace PlumekCore::Stats {

class UseStatsManager {
public:
  /// Milliseconds since 1970-01-01 UTC.
  using Clock = std::function<std::int64_t()>;

  /// `clock` defaults to the engine's UTC clock (TimeUtils::GetEpochTimeMills, shift included).
  explicit UseStatsManager(Clock clock = {});

  /// Counts a boot and a play period, records the install time and the versions once.
  void Initialise(SaveDataManager& saveData);
  /// Pause: records the time stamp and adds the play period's time. Resume: counts a new play
  /// period and restarts its clock.
  void DoOnApplicationPause(bool pause);

  std::int32_t GetSessionCount() const;
  std::int32_t GetBootCount() const;
  std::int64_t GetInstallTime() const;               ///< Milliseconds since 1970 UTC.
  std::int64_t GetAccumulativeSessionTime() const;   ///< Milliseconds of play.
  std::string GetOriginalInstallVersion() const;

private:
  void Increment(const char* key);

  Clock m_clock;
  SaveDataManager* m_saveData = nullptr;
  std::int64_t m_sessionStart = 0;
  bool m_paused = false;
};

}  // namespace PlumekCore::Stats
