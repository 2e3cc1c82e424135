#pragma once
/// Local notifications scheduled with the operating system. This platform has none: every
/// operation does nothing.

#include <cstdint>
#include <string>

namespace PlumekCore {

class LocalPushNotification {
public:
  /// Would show `title` and `messageBody` after `inMilisecons` ms; does nothing here.
  void CreateLocalPushNotification(int64_t inMilisecons, const std::string& title, const std::string& messageBody,
                                   const std::string& cancelKey) {}
  /// Would cancel the notification under `cancelKey`; does nothing here.
  void CancelLocalPushNotification(const std::string& cancelKey) {}
  /// The application's pause step of the notifications; does nothing here.
  void DoOnApplicationPause(bool pause) {}
};

}  // namespace PlumekCore
