#pragma once
/// Forward declarations of the core services, for headers that only hold pointers to them.

namespace PlumekCore {
class SaveDataManager;
class DeviceSettingsManager;
class LocalPushNotification;
namespace Stats {
class UseStatsManager;
}
namespace UI {
class CoreUI;
}
namespace Network {
class NetworkSettingsManager;
}
}  // namespace PlumekCore
