#pragma once
/// What the engine knows of each component class: its name, how to make one, its designer fields,
/// and which per-frame hooks it overrides (only those are called each frame).
///
/// A class is known the first time it is used (`AddComponent<T>()`); to be named in asset files it
/// is registered once at start: `Engine::ComponentRegistry::Register<Spinner>();`.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace Engine {

class Component;

struct ComponentType {
  std::string name;       ///< Full name with "." between namespaces ("PlumekCore.Bootstrap").
  std::string shortName;  ///< Without namespaces ("Bootstrap").
  std::function<std::unique_ptr<Component>()> create;
  std::function<void*(Component*)> self;  ///< The component as a pointer to its own class.
  FieldTable fields;
  bool hasUpdate = false;
  bool hasLateUpdate = false;
  bool hasPhysicsStep = false;
};


class ComponentRegistry {
public:
  template <class T>
  static const ComponentType& Register();
  /// The type registered under a full or short name, or null.
  static const ComponentType* Find(const std::string& name);
  static void Add(const ComponentType& type);
  static std::vector<const ComponentType*> All();
};

template <class T>
struct ComponentTypeBuilder {
  // A hook is overridden when naming it through T gives a member of a class other than the base.
  // The base declares every hook public, so a hook T cannot name from here was declared again with
  // less access: an override too (classes often keep their hooks protected).
  static constexpr bool Overrides(auto hook) {
    if constexpr (decltype(hook)::ACCESSIBLE) return !std::is_same_v<typename decltype(hook)::Type, void (Component::*)()>;
    else return true;
  }
  template <class M, bool A>
  struct Hook {
    using Type = M;
    static constexpr bool ACCESSIBLE = A;
  };
  static constexpr auto UpdateHook() {
    if constexpr (requires { &T::OnUpdate; }) return Hook<decltype(&T::OnUpdate), true>{};
    else return Hook<void, false>{};
  }
  static constexpr auto LateHook() {
    if constexpr (requires { &T::OnLateUpdate; }) return Hook<decltype(&T::OnLateUpdate), true>{};
    else return Hook<void, false>{};
  }
  static constexpr auto PhysicsHook() {
    if constexpr (requires { &T::OnPhysicsStep; }) return Hook<decltype(&T::OnPhysicsStep), true>{};
    else return Hook<void, false>{};
  }
  static constexpr bool UPDATE = Overrides(UpdateHook());
  static constexpr bool LATE = Overrides(LateHook());
  static constexpr bool PHYSICS = Overrides(PhysicsHook());

  static ComponentType Build() {
    ComponentType type;
    type.name = DemangledTypeName(typeid(T));
    auto dot = type.name.rfind('.');
    type.shortName = dot == std::string::npos ? type.name : type.name.substr(dot + 1);
    type.create = [] { return std::unique_ptr<Component>(new T()); };
    type.self = [](Component* c) -> void* { return static_cast<T*>(c); };
    if constexpr (requires(FieldList<T>& f) { T::DescribeFields(f); }) {
      FieldList<T> list;
      T::DescribeFields(list);
      type.fields = list.Take();
    }
    type.hasUpdate = UPDATE;
    type.hasLateUpdate = LATE;
    type.hasPhysicsStep = PHYSICS;
    return type;
  }
};

/// The type record of T, built on first use.
template <class T>
const ComponentType& ComponentTypeOf() {
  static const ComponentType s_type = ComponentTypeBuilder<T>::Build();
  return s_type;
}

template <class T>
const ComponentType& ComponentRegistry::Register() {
  const ComponentType& type = ComponentTypeOf<T>();
  Add(type);
  return type;
}

}  // namespace Engine
