#pragma once
/// Epoch times from the engine's UTC clock (which tests and scripts can shift).
///
///   int64_t now = PlumekCore::Utils::TimeUtils::GetEpochTimeSeconds();

#include <chrono>
#include <cstdint>

namespace PlumekCore::Utils {

class TimeUtils {
public:
  static constexpr int32_t SECOND = 1000;      ///< Milliseconds.
  static constexpr int32_t MINUTE = 60000;     ///< Milliseconds.
  static constexpr int32_t HOUR = 3600000;     ///< Milliseconds.
  static constexpr int32_t DAY = 86400000;     ///< Milliseconds.
  static constexpr int64_t MS_IN_DAYS = 86400000;

  /// Milliseconds since 1970-01-01 00:00:00 UTC, the fraction of a millisecond cut off.
  static int64_t GetEpochTimeMills();
  /// GetEpochTimeMills() / 1000, truncated toward zero (also before 1970).
  static int64_t GetEpochTimeSeconds();
  /// 1970-01-01 00:00:00 UTC plus `eventTime` milliseconds.
  static std::chrono::sys_time<std::chrono::milliseconds> GetDateTimeFromEpochTime(int64_t eventTime);
};

}  // namespace PlumekCore::Utils
