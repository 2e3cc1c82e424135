#pragma once
/// Methods of component classes that designer data calls by name: animation events and the press
/// actions of buttons. A class registers each callable method once at start; a method takes no
/// argument or one text argument.
///
///   Engine::MethodRegistry::Register<PopUpBase>("OnIntroFinished", &PopUpBase::OnIntroFinished);
///   Engine::MethodRegistry::Register<UpgradeButton>("OnButtonPress", &UpgradeButton::OnButtonPress);
///   ...
///   Engine::MethodRegistry::Invoke(*component, "OnIntroFinished", "intro");  // false: no such method
///
/// A method registered for a base class is found on every derived class. The caller runs the call
/// inside the engine's hook boundary (World::RunHook) so a throwing method is logged, not fatal.

#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/component.h"

namespace Engine {

class MethodRegistry {
public:
  /// Registers `method` of T under `name`; registering the same class and name again replaces it.
  template <class T>
  static void Register(const std::string& name, void (T::*method)(const std::string&)) {
    Add<T>(name, [method](Component& c, const std::string& argument) { (static_cast<T&>(c).*method)(argument); });
  }
  /// Registers a method without argument; a text argument given to Invoke is ignored.
  template <class T>
  static void Register(const std::string& name, void (T::*method)()) {
    Add<T>(name, [method](Component& c, const std::string&) { (static_cast<T&>(c).*method)(); });
  }

  /// Whether the component's class (or a base of it) registered a method of this name.
  static bool Has(const Component& component, const std::string& name) { return Lookup(component, name) != nullptr; }

  /// Calls the method of this name on the component; false (and no call) when its class has none.
  static bool Invoke(Component& component, const std::string& name, const std::string& argument = {}) {
    const Entry* entry = Lookup(component, name);
    if (entry == nullptr) return false;
    // Copy first: the call may register further methods and move the table.
    auto call = entry->call;
    call(component, argument);
    return true;
  }

private:
  struct Entry {
    std::type_index type;
    std::function<bool(const Component&)> matches;
    std::function<void(Component&, const std::string&)> call;
  };

  static std::unordered_map<std::string, std::vector<Entry>>& Table() {
    static std::unordered_map<std::string, std::vector<Entry>> s_table;
    return s_table;
  }

  template <class T>
  static void Add(const std::string& name, std::function<void(Component&, const std::string&)> call) {
    static_assert(std::is_base_of_v<Component, T>, "methods are registered on component classes");
    std::vector<Entry>& entries = Table()[name];
    Entry entry{std::type_index(typeid(T)),
                [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }, std::move(call)};
    for (Entry& existing : entries)
      if (existing.type == entry.type) {
        existing = std::move(entry);
        return;
      }
    entries.push_back(std::move(entry));
  }

  // The class's own registration wins over a base class's; among bases the first registered.
  static const Entry* Lookup(const Component& component, const std::string& name) {
    auto it = Table().find(name);
    if (it == Table().end()) return nullptr;
    const Entry* found = nullptr;
    for (const Entry& entry : it->second) {
      if (entry.type == std::type_index(typeid(component))) return &entry;
      if (found == nullptr && entry.matches(component)) found = &entry;
    }
    return found;
  }
};

}  // namespace Engine
