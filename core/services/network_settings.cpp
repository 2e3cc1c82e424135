/*
 * Decides whether the device counts as offline and serves that answer to the connection check. A
 * forced answer shared by all settings objects comes first; without one, the system's interface
 * list is read anew on each call.
 */
#include "core/services/network_settings.h"

#include <ifaddrs.h>
#include <net/if.h>

#include "core/utils/process_state.h"

namespace PlumekCore::Network {

namespace {
std::optional<bool>& Override() {
  static Utils::ProcessState<std::optional<bool>> s_override;
  return s_override.Get();
}
}  // namespace

bool NetworkSettings::AnyNetworkInterfaceUp() {
  ifaddrs* list = nullptr;
  // A failed listing reads as no interface up, so IsAirplaneMode then gives true unless an
  // override is set.
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* entry = list; entry != nullptr && !up; entry = entry->ifa_next) {
    unsigned flags = entry->ifa_flags;
    // Up and running with an address: a cable plugged in or a wireless link associated.
    up = (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0 &&
         entry->ifa_addr != nullptr;
  }
  // The list belongs to this function, so the loop ends through its condition instead of returning
  // early.
  freeifaddrs(list);
  return up;
}

bool NetworkSettings::IsAirplaneMode() {
  // Tests whether an override is present, not its value: a forced false returns false here.
  if (Override()) return *Override();
  return !AnyNetworkInterfaceUp();
}

void NetworkSettings::SetAirplaneModeOverride(std::optional<bool> airplaneMode) { Override() = airplaneMode; }

void NetworkSettingsManager::Initialise(UI::CoreUI::IDelegate* del) {
  m_delegate = del;
  // Replaces an object given earlier through SetSettings, so a test's object must be set after
  // this call.
  m_settings = std::make_unique<NetworkSettings>();
}

void NetworkSettingsManager::SetSettings(std::unique_ptr<NetworkSettings> settings) {
  m_settings = settings ? std::move(settings) : std::make_unique<NetworkSettings>();
}

bool NetworkSettingsManager::CheckCanPlay(std::function<void()> closeCallback) {
  if (!IsInAirplaneMode()) return true;
  if (UI::CoreUI::IDelegate* del = m_delegate.Get()) (void)del->GetForceConnectionPopUp();
  return true;
}

}  // namespace PlumekCore::Network
