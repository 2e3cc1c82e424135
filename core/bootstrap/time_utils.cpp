#include "core/bootstrap/time_utils.h"

#include "platform/scene/time.h"

namespace PlumekCore::Utils {

int64_t TimeUtils::GetEpochTimeMills() { return Engine::Clock::UtcNowMs(); }

// Integer division in C++ truncates toward zero, which is the rule for seconds.
int64_t TimeUtils::GetEpochTimeSeconds() { return GetEpochTimeMills() / SECOND; }

std::chrono::sys_time<std::chrono::milliseconds> TimeUtils::GetDateTimeFromEpochTime(int64_t eventTime) {
  return std::chrono::sys_time<std::chrono::milliseconds>(std::chrono::milliseconds(eventTime));
}

}  // namespace PlumekCore::Utils
