/*
 * Keeps the single process-wide facade and the core part that forwards saved values, device
 * settings, pop-ups and the connection check to their services. Start-up code fills the parts
 * through the Initialise functions; game code then goes through Instance() to a part, and from
 * there to the service behind it. The facade owns its three parts, while the core part merely
 * points at services that live elsewhere. A forwarding method tests its own service pointer first,
 * so a missing service leads to a default or to no action, and the other services keep working.
 */
#include "core/umbrella/umbrella.h"

#include "core/services/device_settings_manager.h"
#include "core/services/local_push_notification.h"
#include "core/services/network_settings.h"
#include "core/ui/core_ui.h"
#include "core/utils/process_state.h"

namespace PlumekCore {

namespace {
// The slot is a function-local static, built on first use, so it does not depend on the order in
// which other statics are set up. It is returned by reference because Instance() fills it and
// ResetInstance() empties it.
std::unique_ptr<Umbrella>& InstanceSlot() {
  static Utils::ProcessState<std::unique_ptr<Umbrella>> s_instance;
  return s_instance.Get();
}
}  // namespace

// After ResetInstance() the next call builds a new facade with no parts, and the Initialise
// functions have to run again before Core(), Audio() or Haptics() give anything.
Umbrella& Umbrella::Instance() {
  auto& slot = InstanceSlot();
  if (!slot) slot = std::make_unique<Umbrella>();
  return *slot;
}

// Destroys the facade with its three parts, so references from Instance() and part pointers taken
// earlier dangle. The services handed to the core part are not deleted.
void Umbrella::ResetInstance() { InstanceSlot().reset(); }

void Umbrella::InitialiseCoreUmbrella(SaveDataManager* saveDataManager,
                                      Stats::UseStatsManager* useStatsManager,
                                      DeviceSettingsManager* deviceSettingsManager,
                                      LocalPushNotification* localPushNotification, UI::CoreUI* coreUI,
                                      Network::NetworkSettingsManager* networkSettingsManager) {
  // The first call wins: a second set of services is ignored without a message, and the core part
  // goes on using the first. Pointers that callers got from Core() therefore stay good until
  // ResetInstance().
  if (m_coreAccess) return;
  m_coreAccess = std::make_unique<CoreAccess>(saveDataManager, useStatsManager, deviceSettingsManager,
                                              localPushNotification, coreUI, networkSettingsManager);
}

// Unlike the other two parts, this one is replaced unconditionally. The old audio part is
// destroyed here, so a pointer from Audio() must not be kept across a second call; passing null
// removes the part.
void Umbrella::InitialiseAudioUmbrella(std::unique_ptr<AudioAccess> audio) {
  m_audioAccess = std::move(audio);
}

void Umbrella::InitialiseHapticsUmbrella(std::unique_ptr<HapticsAccess> haptics) {
  // When a part is already installed, the one passed in is destroyed as the parameter goes out of
  // scope. A null argument leaves the slot empty, so a later call can still fill it.
  if (m_hapticsAccess) return;
  m_hapticsAccess = std::move(haptics);
}

// Any of the pointers may be null. The plain ones are kept for the life of this object, so those
// services must outlive it. The device settings go into a DelegateRef instead, because a scene
// component can be destroyed earlier; its readers ask Get() afresh on each call.
Umbrella::CoreAccess::CoreAccess(SaveDataManager* saveDataManager,
                                 Stats::UseStatsManager* useStatsManager,
                                 DeviceSettingsManager* deviceSettingsManager,
                                 LocalPushNotification* localPushNotification, UI::CoreUI* coreUI,
                                 Network::NetworkSettingsManager* networkSettingsManager)
    : m_saveDataManager(saveDataManager),
      m_useStatsManager(useStatsManager),
      m_deviceSettingsManager(deviceSettingsManager),
      m_localPushNotification(localPushNotification),
      m_coreUI(coreUI),
      m_networkSettingsManager(networkSettingsManager) {}

std::int32_t Umbrella::CoreAccess::GetInt(const std::string& bucketKey, std::int32_t defaultValue,
                                          std::string_view subKey) const {
  // The facade takes the default before the sub key, the manager takes it after. The getters below
  // make the same swap.
  return m_saveDataManager ? m_saveDataManager->GetIntInternal(bucketKey, subKey, defaultValue) : defaultValue;
}

void Umbrella::CoreAccess::SetInt(const std::string& bucketKey, std::int32_t value, std::string_view subKey) {
  if (m_saveDataManager) m_saveDataManager->SetIntInternal(bucketKey, subKey, value);
}

std::int64_t Umbrella::CoreAccess::GetLong(const std::string& bucketKey, std::int64_t defaultValue,
                                           std::string_view subKey) const {
  return m_saveDataManager ? m_saveDataManager->GetLongInternal(bucketKey, subKey, defaultValue) : defaultValue;
}

void Umbrella::CoreAccess::ReportDamagedValue(const std::string& bucketKey, const std::string& what,
                                              const std::string& instead, std::string_view subKey) const {
  // `what` and `instead` are both strings, so exchanging them would still compile and only show up
  // as a misleading error line.
  if (m_saveDataManager) m_saveDataManager->ReportDamagedValue(bucketKey, subKey, what, instead, true);
}

void Umbrella::CoreAccess::SetLong(const std::string& bucketKey, std::int64_t value, std::string_view subKey) {
  // Decimal text carries all 64 bits exactly, whereas a double holds whole numbers exactly only up
  // to 2^53. For example 5000000000 is stored as the text "5000000000". GetLong depends on this
  // form, so the two must change together.
  if (m_saveDataManager) m_saveDataManager->SetValue(bucketKey, subKey, Utils::JsonValue(std::to_string(value)));
}

std::string Umbrella::CoreAccess::GetString(const std::string& bucketKey, const std::string& defaultValue,
                                            std::string_view subKey) const {
  return m_saveDataManager ? m_saveDataManager->GetStringInternal(bucketKey, subKey, defaultValue) : defaultValue;
}

void Umbrella::CoreAccess::SetString(const std::string& bucketKey, const std::string& value,
                                     std::string_view subKey) {
  // Uses the same string form as SetLong: the text "5" and the long 5 are handed over as equal
  // values, so the key's owner has to know which type it stored.
  if (m_saveDataManager) m_saveDataManager->SetValue(bucketKey, subKey, Utils::JsonValue(value));
}

bool Umbrella::CoreAccess::GetBool(const std::string& bucketKey, bool defaultValue, std::string_view subKey) const {
  return m_saveDataManager ? m_saveDataManager->GetBoolInternal(bucketKey, subKey, defaultValue) : defaultValue;
}

void Umbrella::CoreAccess::SetBool(const std::string& bucketKey, bool value, std::string_view subKey) {
  if (m_saveDataManager) m_saveDataManager->SetBoolInternal(bucketKey, subKey, value);
}

float Umbrella::CoreAccess::GetFloat(const std::string& bucketKey, float defaultValue, std::string_view subKey) const {
  return m_saveDataManager ? m_saveDataManager->GetFloatInternal(bucketKey, subKey, defaultValue) : defaultValue;
}

void Umbrella::CoreAccess::SetFloat(const std::string& bucketKey, float value, std::string_view subKey) {
  if (m_saveDataManager) m_saveDataManager->SetFloatInternal(bucketKey, subKey, value);
}

void Umbrella::CoreAccess::DeleteKey(const std::string& bucketKey, std::string_view subKey) {
  if (m_saveDataManager) m_saveDataManager->DeleteKeyInternal(bucketKey, subKey);
}

void Umbrella::CoreAccess::SaveBucketData() {
  if (m_saveDataManager) m_saveDataManager->Save();
}

void Umbrella::CoreAccess::CreateLocalPushNotification(std::int64_t inMilisecons, const std::string& title,
                                                       const std::string& messageBody,
                                                       const std::string& cancelKey) {
  if (m_localPushNotification) {
    m_localPushNotification->CreateLocalPushNotification(inMilisecons, title, messageBody, cancelKey);
  }
}

DeviceSettingsManager* Umbrella::CoreAccess::GetDeviceSettingsManager() const { return m_deviceSettingsManager.Get(); }

std::string Umbrella::CoreAccess::DeviceGetLanguageCode() const {
  // The pointer is fetched once into a local, so the null test and the call work on the same
  // result.
  DeviceSettingsManager* device = m_deviceSettingsManager.Get();
  return device != nullptr ? device->GetLanguageCode() : std::string();
}

std::string Umbrella::CoreAccess::DeviceGetRegion() const {
  DeviceSettingsManager* device = m_deviceSettingsManager.Get();
  return device != nullptr ? device->GetRegion() : std::string();
}

void Umbrella::CoreAccess::ShowPopUpInfo(std::function<void()> closedCallback, const std::string& overrideBodyText) {
  // Without a core UI the callback is dropped and never runs, so a caller must not rely on it
  // alone to carry on.
  if (m_coreUI) m_coreUI->ShowInfoPopUp(std::move(closedCallback), overrideBodyText);
}

UI::CanvasRef Umbrella::CoreAccess::GetCanvas() const { return m_coreUI ? m_coreUI->GetCanvas() : nullptr; }

bool Umbrella::CoreAccess::CheckForConnectionToPlay(std::function<void()> closedCallback) {
  // A missing network manager counts as permission to play. IsAirplaneMode() leans the same way
  // and reports false, so neither check blocks the game when the service is absent.
  return m_networkSettingsManager ? m_networkSettingsManager->CheckCanPlay(std::move(closedCallback)) : true;
}

bool Umbrella::CoreAccess::IsAirplaneMode() const {
  return m_networkSettingsManager && m_networkSettingsManager->IsInAirplaneMode();
}

}  // namespace PlumekCore
