#pragma once
/// Local notifications. This platform has none: every operation does nothing.

#include <cstdint>
#include <string>

namespace PlumekCore {

class LocalPushNotification {
public:
  /// Would schedule a notification `inMilisecons` from now; does nothing here.
  void CreateLocalPushNotification(std::int64_t inMilisecons, const std::string& title,
                                   const std::string& messageBody, const std::string& cancelKey) {}
  /// Would react to pause and resume; does nothing here.
  void DoOnApplicationPause(bool pause) {}
};

}  // namespace PlumekCore
