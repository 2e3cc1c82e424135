#pragma once
/// A scene object: name, tag, physics layer, activation, a transform and its components.
///
///   auto cube = Engine::GameObject::Create("Cube");   // a Ref: reads as none once destroyed
///   cube->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
///   auto spinner = cube->AddComponent<Spinner>();    // the component of component.h's example
///   spinner->m_degreesPerSecond = 45.0f;
///   cube->SetActive(false);                           // disabled hooks run, routines stop
///   Engine::Destroy(cube);                            // at the end of the frame
///
/// Components of an object that is not active in the hierarchy are not created (their created hook
/// does not run) until the object first becomes active.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"

namespace Engine {

class Scene;
struct ComponentType;

class GameObject final : public Object {
public:
  /// Creates an object at the root of the active scene (or under `parent`), active.
  static Ref<GameObject> Create(const std::string& name = "GameObject", Transform* parent = nullptr);
  ~GameObject() override;

  const std::string& Name() const override { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  const std::string& Tag() const { return m_tag; }
  void SetTag(std::string tag) { m_tag = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return m_tag == tag; }
  /// Physics layer 0..31; throws ArgumentError outside that range.
  int Layer() const { return m_layer; }
  void SetLayer(int layer);
  /// Sets the layer by its name in the project's layer table ("FreeCube"); throws ArgumentError for
  /// a name the table does not hold (or when no table is installed).
  void SetLayer(const std::string& layerName);
  /// Installs the lookup from layer names to numbers (-1 for an unknown name); the physics module
  /// installs its layer table here when its components are registered.
  static void SetLayerNameResolver(std::function<int(const std::string&)> resolver);

  bool ActiveSelf() const { return m_activeSelf; }
  bool ActiveInHierarchy() const { return m_activeInHierarchy; }
  /// Sets the own flag; objects below whose hierarchy state changes get their hooks.
  void SetActive(bool active);

  Transform& GetTransform() { return m_transform; }
  const Transform& GetTransform() const { return m_transform; }
  Scene* GetScene() const { return m_scene; }
  /// Keeps this object's tree alive across single scene loads.
  void MarkSurviveSceneLoad();
  bool SurvivesSceneLoad() const;
  /// True for the objects of a loaded template (never active, never in a scene).
  bool IsTemplate() const { return m_isTemplate; }
  /// True once the destruction of this object (or of an ancestor) has begun, while the hooks of
  /// the dying tree still run; systems skip work for objects about to go.
  bool IsBeingDestroyed() const { return m_destroyQueued; }

  /// Adds a component; the handle reads as none when its own creation hook destroyed it.
  template <class T> Ref<T> AddComponent();
  /// Adds a component by registered type name; throws KeyError for an unknown name.
  Ref<Component> AddComponent(const std::string& typeName);
  Ref<Component> AddComponent(const ComponentType& type);

  /// Lookups by type (T or derived from it), live components only; none when there is no match.
  template <class T> Ref<T> GetComponent() const { return FirstOwn<T>(); }
  template <class T> std::vector<Ref<T>> GetComponents() const;
  template <class T> Ref<T> GetComponentInChildren(bool includeInactive = false) const {
    return FirstInChildren<T>(includeInactive);
  }
  template <class T> std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> Ref<T> GetComponentInParent() const;
  /// Every component, owned here; walked by the engine and by loaders (live and dead ones).
  const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

private:
  friend class World;
  friend class Transform;
  friend class Component;
  explicit GameObject(std::string name);
  template <class T> T* FirstOwn() const;
  template <class T> T* FirstInChildren(bool includeInactive) const;
  Component* Attach(std::unique_ptr<Component> component, const ComponentType& type);

  std::string m_name;
  std::string m_tag = "Untagged";
  int m_layer = 0;
  bool m_activeSelf = true;
  bool m_activeInHierarchy = false;
  bool m_surviveSceneLoad = false;
  bool m_isTemplate = false;
  bool m_destroyQueued = false;
  Scene* m_scene = nullptr;
  Transform m_transform{*this};
  std::vector<std::unique_ptr<Component>> m_components;
};

/// Destroys an object (with its children) or a component at the end of the frame, or after
/// `delaySeconds` of game time.
void Destroy(Object* object, float delaySeconds = 0.0f);
/// Destroys at once: hooks run now and every handle reads as none on return.
void DestroyImmediate(Object* object);
/// Destroy and DestroyImmediate through a handle; a handle that reads as none does nothing.
template <class T>
void Destroy(const Ref<T>& object, float delaySeconds = 0.0f) {
  Destroy(static_cast<Object*>(object.Get()), delaySeconds);
}
template <class T>
void DestroyImmediate(const Ref<T>& object) {
  DestroyImmediate(static_cast<Object*>(object.Get()));
}

// --- templates ---------------------------------------------------------------------------------

template <class T>
T* GameObject::FirstOwn() const {
  for (const auto& c : m_components)
    if (c->IsAlive())
      if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
  return nullptr;
}

template <class T>
std::vector<Ref<T>> GameObject::GetComponents() const {
  std::vector<Ref<T>> result;
  for (const auto& c : m_components)
    if (c->IsAlive())
      if (auto* typed = dynamic_cast<T*>(c.get())) result.emplace_back(typed);
  return result;
}

template <class T>
T* GameObject::FirstInChildren(bool includeInactive) const {
  if (!includeInactive && !m_activeInHierarchy && !m_isTemplate) return nullptr;
  if (T* own = FirstOwn<T>()) return own;
  for (Transform* child : m_transform.Children())
    if (T* found = child->Owner().FirstInChildren<T>(includeInactive)) return found;
  return nullptr;
}

template <class T>
std::vector<Ref<T>> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<Ref<T>> result;
  if (!includeInactive && !m_activeInHierarchy && !m_isTemplate) return result;
  for (const auto& c : m_components)
    if (c->IsAlive())
      if (auto* typed = dynamic_cast<T*>(c.get())) result.emplace_back(typed);
  for (const auto& child : m_transform.Children())
    for (auto& found : child->Owner().GetComponentsInChildren<T>(includeInactive)) result.push_back(found);
  return result;
}

template <class T>
Ref<T> GameObject::GetComponentInParent() const {
  for (const Transform* t = &m_transform; t != nullptr; t = t->Parent())
    if (T* found = t->Owner().FirstOwn<T>()) return found;
  return nullptr;
}

template <class T> Ref<T> Component::GetComponent() const { return m_gameObject->GetComponent<T>(); }
template <class T> Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
  return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> Ref<T> Component::GetComponentInParent() const { return m_gameObject->GetComponentInParent<T>(); }

}  // namespace Engine

#include "platform/scene/component_type.h"

namespace Engine {
template <class T>
Ref<T> GameObject::AddComponent() {
  return static_cast<T*>(AddComponent(ComponentTypeOf<T>()).Get());
}
}  // namespace Engine
