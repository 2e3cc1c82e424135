#pragma once
/// Network reachability and the connection check.
///
/// On the desktop the device counts as in airplane mode when no network interface other than
/// loopback is up; the interfaces are listed (getifaddrs), no traffic is sent. Tests and scripts
/// can force the answer with SetAirplaneModeOverride.

#include <functional>
#include <memory>
#include <optional>

#include "core/ui/core_ui.h"
#include "core/utils/delegate_ref.h"

namespace PlumekCore::Network {

class NetworkSettings {
public:
  virtual ~NetworkSettings() = default;
  /// True exactly when the internet is not reachable (no network interface up besides loopback).
  virtual bool IsAirplaneMode();

  /// Forces IsAirplaneMode's answer for every NetworkSettings; none gives back the real answer.
  static void SetAirplaneModeOverride(std::optional<bool> airplaneMode);
  /// Whether an interface other than loopback is up, as the system lists them now.
  static bool AnyNetworkInterfaceUp();
};

class NetworkSettingsManager {
public:
  /// Stores the delegate and makes a new NetworkSettings.
  void Initialise(UI::CoreUI::IDelegate* del);
  /// Replaces the settings object (tests); null restores a plain one.
  void SetSettings(std::unique_ptr<NetworkSettings> settings);
  NetworkSettings* Settings() const { return m_settings.get(); }
  /// False before Initialise.
  bool IsInAirplaneMode() const { return m_settings && m_settings->IsAirplaneMode(); }
  /// The connection check: true in every case. In airplane mode with a delegate it fetches the
  /// force-connection pop-up's template without opening it; `closeCallback` is never called.
  bool CheckCanPlay(std::function<void()> closeCallback = {});

private:
  std::unique_ptr<NetworkSettings> m_settings;
  Utils::DelegateRef<UI::CoreUI::IDelegate> m_delegate;  // the scene's CoreUIInterface, none once destroyed
};

}  // namespace PlumekCore::Network
