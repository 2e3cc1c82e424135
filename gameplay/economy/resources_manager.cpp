/*
 * Keeps the in-memory map of balances in step with the preferences store and tells subscribers
 * about each change. RegisterResource or OverrideValue must make an id known before the other
 * balance methods accept it. Add, OverrideValue and Purchase all end in Store, which saves the new
 * balance, updates the map and raises the event.
 */
#include "gameplay/economy/resources_manager.h"

#include "core/extensions/preferences_extension.h"
#include "core/savedata/damaged_value.h"
#include "core/utils/text.h"
#include "gameplay/economy/balance_math.h"
#include "platform/prefs/preferences_store.h"
#include "platform/scene/application.h"
#include "platform/scene/errors.h"

namespace PlumekGameplay {

namespace {
std::string Key(const std::string& resourceId) { return ResourcesManager::PREFS_RESOURCE + resourceId; }
}  // namespace

void ResourcesManager::RegisterResource(const std::string& resourceId) {
  // Checked before the store is read, so a repeat neither replaces the live balance nor announces
  // it again.
  if (m_resourcesValues.contains(resourceId))
    throw Engine::KeyError("resource \"" + resourceId + "\" is already registered");
  Engine::PreferencesStore& store = Engine::Application::Preferences();
  std::int64_t balance = PreferencesExtension::GetLong(store, Key(resourceId), 0);
  // No operation of the manager stores a negative balance unasked; one read back from the store
  // would let a purchase check pass on nothing, so it is damage like text that does not parse.
  if (balance < 0) {
    const std::string key = Key(resourceId);
    // The key holds a text here, since an absent one would have read as the default 0, so the
    // result of Get can be dereferenced.
    const std::string copy = PlumekCore::SaveData::KeepCorruptCopy(store, key, *store.Get(key));
    PlumekCore::SaveData::ReportDamagedValue(key, std::to_string(balance),
                                             "stored value " + PlumekCore::Utils::Quoted(key) +
                                                 " is damaged (a negative balance " + std::to_string(balance) +
                                                 "); it reads as 0 and the text is kept as " +
                                                 PlumekCore::Utils::Quoted(copy));
    balance = 0;
  }
  // Added before the event, so a handler can already call GetResource for this id.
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
  // At the largest balance an added 1 leaves it there instead of turning it negative.
  Store(resourceId, balance, BalanceMath::Add(balance, value));
}

void ResourcesManager::OverrideValue(const std::string& resourceId, std::int64_t newValue) {
  // operator[] creates an unknown id at 0, and Store then fills that entry through the reference.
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
  // Uses find rather than operator[], so an unknown id throws and does not slip into the map as 0.
  auto it = m_resourcesValues.find(resourceId);
  if (it == m_resourcesValues.end()) throw Engine::KeyError("resource \"" + resourceId + "\" is not registered");
  return it->second;
}

void ResourcesManager::Store(const std::string& resourceId, std::int64_t& balance, std::int64_t newValue) {
  PreferencesExtension::SetLong(Key(resourceId), newValue);
  // Set before the event, so a handler that calls GetResource sees the announced balance.
  balance = newValue;
  SendResourceValueChanged(resourceId, newValue);
}

}  // namespace PlumekGameplay
