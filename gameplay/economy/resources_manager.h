#pragma once
/// Named balances beside the money (a second currency, tickets, ...), each under a string id and
/// stored in the preferences store as the decimal text of a 64-bit integer under "Resource_" + id.
///
///   auto resources = PlumekGameplay::ResourcesManager::Instance();
///   resources->RegisterResource("gems");             // reads the stored balance, announces it
///   resources->Add("gems", 5);
///   if (resources->Purchase("gems", 20)) { /* paid */ }
///
/// A resource exists in memory only after RegisterResource (or OverrideValue) for its id. Every
/// change is stored, then held in memory, then announced with the new balance; nothing clamps
/// except the ends of the 64-bit range, where a sum holds instead of wrapping round. A stored text
/// that is no 64-bit integer, or a negative one, reads as 0 when registered, with one error line,
/// and is kept as "Resource_<id>.corrupt" before the next change replaces it.

#include <cstdint>
#include <map>
#include <string>

#include "core/bootstrap/scene_singleton.h"
#include "platform/scene/event.h"

namespace PlumekGameplay {

class ResourcesManager : public PlumekCore::SceneSingleton<ResourcesManager> {
public:
  /// Prefix of each resource's preferences key.
  static constexpr const char* PREFS_RESOURCE = "Resource_";

  /// Receives the resource id and its new balance.
  using StringLongDelegate = void(const std::string& name, std::int64_t longInteger);
  /// Raised after a change of one resource, with its id and new balance.
  static inline Engine::StaticEvent<StringLongDelegate> ResourceValueChanged;

  /// Reads the stored balance of `resourceId` (0 when absent, empty or not a decimal integer),
  /// adds the id and announces it. Throws KeyError when the id is already known (nothing changes).
  void RegisterResource(const std::string& resourceId);
  /// The in-memory balance. Throws KeyError for an unknown id.
  std::int64_t GetResource(const std::string& resourceId) const;
  /// Adds `value` (negative lowers it). Throws KeyError for an unknown id, changing nothing.
  void Add(const std::string& resourceId, std::int64_t value);
  /// Sets the balance; an unknown id becomes known by this.
  void OverrideValue(const std::string& resourceId, std::int64_t newValue);
  /// Takes `cost` when the balance is at least `cost` and returns true; false with no change and
  /// no event otherwise. Throws KeyError for an unknown id.
  bool Purchase(const std::string& resourceId, std::int64_t cost);
  /// Balance ≥ `cost`. Throws KeyError for an unknown id.
  bool CanAfford(const std::string& resourceId, std::int64_t cost) const;

  /// Raises ResourceValueChanged; nothing without subscribers.
  static void SendResourceValueChanged(const std::string& resource, std::int64_t newValue);

protected:
  /// Nothing to set up: resources are registered by the game.
  void Init() override {}

private:
  std::int64_t& Balance(const std::string& resourceId);
  void Store(const std::string& resourceId, std::int64_t& balance, std::int64_t newValue);

  std::map<std::string, std::int64_t> m_resourcesValues;
};

}  // namespace PlumekGameplay
