#pragma once
/// The device's settings: language code, region and the storage permission. On the desktop the
/// language and region come from the environment (LANG, e.g. "de_AT.UTF-8" gives "de" and "AT")
/// and the storage permission is present; tests can change the permission answers.
///
///   auto* core = PlumekCore::Umbrella::Instance().Core();                  // the start-up object sets it
///   auto* device = core != nullptr ? core->GetDeviceSettingsManager() : nullptr;
///   std::string language = device != nullptr ? device->Settings().GetLanguageCode() : "en";

#include <string>

#include "platform/scene/component.h"

namespace PlumekCore {

/// The platform's device settings object.
class DeviceSettings {
public:
  /// Reads LANG; "C", "POSIX" or an unset LANG give language "en" and an empty region.
  DeviceSettings();

  /// Two-letter language code ("en").
  const std::string& GetLanguageCode() const { return m_languageCode; }
  /// Region code ("GB"), empty when the environment gives none.
  const std::string& GetRegion() const { return m_region; }

  /// The storage-permission check of the device plug-in (present on the desktop).
  bool CheckWriteExternalPermission() const { return m_writePermissionPresent; }
  /// Whether the operating system reports the storage permission as granted (granted here).
  bool IsStoragePermissionGranted() const { return m_osGranted; }
  /// Makes the operating system's permission request; here it only counts it.
  void RequestStoragePermission() { ++m_permissionRequests; }
  int PermissionRequestCount() const { return m_permissionRequests; }

  /// Test hooks: what the plug-in and the operating system report.
  void SetWritePermissionPresent(bool present) { m_writePermissionPresent = present; }
  void SetStoragePermissionGranted(bool granted) { m_osGranted = granted; }

  /// Splits a locale text "ll_RR.codeset@modifier" into language and region.
  static void ParseLocale(const std::string& locale, std::string& language, std::string& region);

private:
  std::string m_languageCode;
  std::string m_region;
  bool m_writePermissionPresent = true;
  bool m_osGranted = true;
  int m_permissionRequests = 0;
};

/// The component that owns the device settings; made by the start-up object.
class DeviceSettingsManager : public Engine::Component {
public:
  DeviceSettings& Settings() { return m_settings; }
  const DeviceSettings& Settings() const { return m_settings; }
  std::string GetLanguageCode() const { return m_settings.GetLanguageCode(); }
  std::string GetRegion() const { return m_settings.GetRegion(); }

private:
  DeviceSettings m_settings;
};

}  // namespace PlumekCore
