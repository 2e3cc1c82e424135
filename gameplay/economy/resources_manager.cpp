#include "gameplay/economy/resources_manager.h"

#include "core/extensions/preferences_extension.h"
#include "gameplay/economy/balance_math.h"
#include "platform/scene/errors.h"

namespace PlumekGameplay {

namespace {
std::string Key(const std::string& resourceId) { return ResourcesManager::PREFS_RESOURCE + resourceId; }
}  // namespace

void ResourcesManager::RegisterResource(const std::string& resourceId) {
  if (m_resourcesValues.contains(resourceId))
    throw Engine::KeyError("resource \"" + resourceId + "\" is already registered");
  const std::int64_t balance = PreferencesExtension::GetLong(Key(resourceId), 0);
  m_resourcesValues.emplace(resourceId, balance);
  SendResourceValueChanged(resourceId, balance);
}

std::int64_t ResourcesManager::GetResource(const std::string& resourceId) const {
  auto it = m_resourcesValues.find(resourceId);
  if (it == m_resourcesValues.end()) throw Engine::KeyError("resource \"" + resourceId + "\" is not registered");
  return it->second;
}

void ResourcesManager::Add(const std::string& resourceId, std::int64_t value) {
  std::int64_t& balance = Balance(resourceId);
  Store(resourceId, balance, BalanceMath::Add(balance, value));
}

void ResourcesManager::OverrideValue(const std::string& resourceId, std::int64_t newValue) {
  Store(resourceId, m_resourcesValues[resourceId], newValue);
}

bool ResourcesManager::Purchase(const std::string& resourceId, std::int64_t cost) {
  std::int64_t& balance = Balance(resourceId);
  if (balance < cost) return false;
  Store(resourceId, balance, BalanceMath::Subtract(balance, cost));
  return true;
}

bool ResourcesManager::CanAfford(const std::string& resourceId, std::int64_t cost) const {
  return GetResource(resourceId) >= cost;
}

void ResourcesManager::SendResourceValueChanged(const std::string& resource, std::int64_t newValue) {
  ResourceValueChanged.Raise(resource, newValue);
}

std::int64_t& ResourcesManager::Balance(const std::string& resourceId) {
  auto it = m_resourcesValues.find(resourceId);
  if (it == m_resourcesValues.end()) throw Engine::KeyError("resource \"" + resourceId + "\" is not registered");
  return it->second;
}

void ResourcesManager::Store(const std::string& resourceId, std::int64_t& balance, std::int64_t newValue) {
  PreferencesExtension::SetLong(Key(resourceId), newValue);
  balance = newValue;
  SendResourceValueChanged(resourceId, newValue);
}

}  // namespace PlumekGameplay
