#pragma once
/// Methods of component classes that designer data calls by name: animation events and the
/// designer-bound actions of controls. A class registers each callable method once at start; a
/// method takes no argument or one text, number (float or int) or flag argument.
///
///   Engine::MethodRegistry::Register("OnIntroFinished", &Panel::OnIntroFinished);
///   Engine::MethodRegistry::Register("SetFillAmount", &Panel::SetFillAmount);      // takes a float
///   Engine::MethodRegistry::Invoke(*panel, "SetFillAmount", {.number = 0.5f});     // false: no such method
///
/// A method registered for a base class is found on every derived class. Callers run the call
/// inside the engine's hook boundary (World::RunHook) so a throwing method is logged, not fatal.

#include <cmath>
#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/component.h"

namespace Engine {

/// The argument designer data passes; each method reads the member of its parameter's type.
struct MethodArgument {
  std::string text{};   ///< For methods taking a string.
  float number = 0.0f;  ///< For methods taking a float, or an int (rounded).
  bool flag = false;    ///< For methods taking a bool.
};

class MethodRegistry {
public:
  /// A registered method: the class it belongs to, whether a component is of that class (or
  /// derived from it), and the call.
  struct Method {
    std::type_index type;
    std::function<bool(const Component&)> accepts;
    std::function<void(Component&, const MethodArgument&)> call;
  };

  /// Registers `method` of T under `name`; registering the same class and name again replaces it.
  template <class T>
  static void Register(const std::string& name, void (T::*method)()) {
    Add<T>(name, [method](T& t, const MethodArgument&) { (t.*method)(); });
  }
  template <class T>
  static void Register(const std::string& name, void (T::*method)(const std::string&)) {
    Add<T>(name, [method](T& t, const MethodArgument& a) { (t.*method)(a.text); });
  }
  template <class T>
  static void Register(const std::string& name, void (T::*method)(std::string)) {
    Add<T>(name, [method](T& t, const MethodArgument& a) { (t.*method)(a.text); });
  }
  template <class T>
  static void Register(const std::string& name, void (T::*method)(float)) {
    Add<T>(name, [method](T& t, const MethodArgument& a) { (t.*method)(a.number); });
  }
  template <class T>
  static void Register(const std::string& name, void (T::*method)(int)) {
    Add<T>(name, [method](T& t, const MethodArgument& a) { (t.*method)(static_cast<int>(std::lround(a.number))); });
  }
  template <class T>
  static void Register(const std::string& name, void (T::*method)(bool)) {
    Add<T>(name, [method](T& t, const MethodArgument& a) { (t.*method)(a.flag); });
  }

  /// Adds a method under `name`, replacing one of the same class.
  static void Add(const std::string& name, Method method) {
    std::vector<Method>& methods = Table()[name];
    for (Method& existing : methods)
      if (existing.type == method.type) {
        existing = std::move(method);
        return;
      }
    methods.push_back(std::move(method));
  }

  /// Every method registered under `name`, in registration order (empty when none).
  static const std::vector<Method>& Find(const std::string& name) {
    static const std::vector<Method> s_none;
    auto it = Table().find(name);
    return it == Table().end() ? s_none : it->second;
  }

  /// The method of this name for the component: its own class's, else the first registered
  /// base class's; null when none.
  static const Method* Lookup(const Component& component, const std::string& name) {
    const Method* found = nullptr;
    for (const Method& method : Find(name)) {
      if (method.type == std::type_index(typeid(component))) return &method;
      if (found == nullptr && method.accepts(component)) found = &method;
    }
    return found;
  }

  /// Whether the component's class (or a base of it) registered a method of this name.
  static bool Has(const Component& component, const std::string& name) { return Lookup(component, name) != nullptr; }

  /// Calls the method of this name on the component; false (and no call) when it has none.
  static bool Invoke(Component& component, const std::string& name, const MethodArgument& argument = {}) {
    const Method* method = Lookup(component, name);
    if (method == nullptr) return false;
    // A copy: the call may register further methods and move the table.
    auto call = method->call;
    call(component, argument);
    return true;
  }

private:
  static std::unordered_map<std::string, std::vector<Method>>& Table() {
    static std::unordered_map<std::string, std::vector<Method>> s_table;
    return s_table;
  }

  template <class T, class F>
  static void Add(const std::string& name, F body) {
    static_assert(std::is_base_of_v<Component, T>, "methods are registered on component classes");
    Add(name, Method{std::type_index(typeid(T)),
                     [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
                     [body](Component& c, const MethodArgument& a) { body(dynamic_cast<T&>(c), a); }});
  }
};

}  // namespace Engine
