#include "core/umbrella/umbrella.h"

#include "core/local_push_notification.h"
#include "platform/scene/reset_list.h"

namespace PlumekCore {

namespace {
std::unique_ptr<Umbrella>& InstanceSlot() {
  static std::unique_ptr<Umbrella> s_instance;
  return s_instance;
}
}  // namespace

Umbrella& Umbrella::Instance() {
  auto& slot = InstanceSlot();
  if (!slot) {
    static const bool s_registered = [] {
      Engine::ResetList::Add(&Umbrella::ResetInstance);
      return true;
    }();
    (void)s_registered;
    slot = std::make_unique<Umbrella>();
  }
  return *slot;
}

void Umbrella::ResetInstance() { InstanceSlot().reset(); }

void Umbrella::InitialiseCoreUmbrella(SaveDataManager* saveDataManager,
                                      Stats::UseStatsManager* useStatsManager,
                                      DeviceSettingsManager* deviceSettingsManager,
                                      LocalPushNotification* localPushNotification, UI::CoreUI* coreUI,
                                      Network::NetworkSettingsManager* networkSettingsManager) {
  if (m_coreAccess) return;
  m_coreAccess = std::make_unique<CoreAccess>(saveDataManager, useStatsManager, deviceSettingsManager,
                                              localPushNotification, coreUI, networkSettingsManager);
}

void Umbrella::InitialiseAudioUmbrella(std::unique_ptr<AudioAccess> audio) {
  m_audioAccess = std::move(audio);
}

void Umbrella::InitialiseHapticsUmbrella(std::unique_ptr<HapticsAccess> haptics) {
  if (m_hapticsAccess) return;
  m_hapticsAccess = std::move(haptics);
}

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
  return m_saveDataManager ? m_saveDataManager->GetIntInternal(bucketKey, subKey, defaultValue) : defaultValue;
}

void Umbrella::CoreAccess::SetInt(const std::string& bucketKey, std::int32_t value, std::string_view subKey) {
  if (m_saveDataManager) m_saveDataManager->SetIntInternal(bucketKey, subKey, value);
}

std::int64_t Umbrella::CoreAccess::GetLong(const std::string& bucketKey, std::int64_t defaultValue,
                                           std::string_view subKey) const {
  return m_saveDataManager ? m_saveDataManager->GetLongInternal(bucketKey, subKey, defaultValue) : defaultValue;
}

void Umbrella::CoreAccess::SetLong(const std::string& bucketKey, std::int64_t value, std::string_view subKey) {
  if (m_saveDataManager) m_saveDataManager->SetValue(bucketKey, subKey, Utils::JsonValue(std::to_string(value)));
}

std::string Umbrella::CoreAccess::GetString(const std::string& bucketKey, const std::string& defaultValue,
                                            std::string_view subKey) const {
  return m_saveDataManager ? m_saveDataManager->GetStringInternal(bucketKey, subKey, defaultValue) : defaultValue;
}

void Umbrella::CoreAccess::SetString(const std::string& bucketKey, const std::string& value,
                                     std::string_view subKey) {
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

}  // namespace PlumekCore
