#pragma once
/// The framework's system names for diagnostics lines.

#include <array>
#include <string_view>

namespace PlumekCore::Debugging {

class SharedSystems {
public:
  static constexpr std::string_view CORE = "Core";
  static constexpr std::string_view SAVE_DATA = "SaveData";
  static constexpr std::string_view STATS = "Stats";
  static constexpr std::string_view UI = "UI";
  static constexpr std::string_view NETWORK = "Network";
  static constexpr std::string_view DEVICE = "Device";
  static constexpr std::string_view NOTIFICATIONS = "Notifications";
  static constexpr std::string_view AUDIO = "Audio";
  static constexpr std::string_view HAPTICS = "Haptics";
  static constexpr std::string_view ANALYTICS = "Analytics";

  /// Every name above, in this order: what the logger starts with.
  static constexpr std::array<std::string_view, 10> Systems = {CORE,   SAVE_DATA, STATS, UI,    NETWORK,
                                                               DEVICE, NOTIFICATIONS, AUDIO, HAPTICS, ANALYTICS};
};

}  // namespace PlumekCore::Debugging
