/*
 * Holds the parts of GameObject that need the World: creation, activation, scene survival,
 * attaching components and destruction. The object changes its own flags and component list first,
 * then tells the current World, which carries out the wider effects. Layer names are the
 * exception, resolved through one process-wide function that must be installed before a layer is
 * set by name.
 */
#include "platform/scene/game_object.h"

#include "platform/scene/world.h"

namespace Engine {

GameObject::GameObject(std::string name) : m_name(std::move(name)) {}
GameObject::~GameObject() = default;

Ref<GameObject> GameObject::Create(const std::string& name, Transform* parent) {
  return World::Current().CreateObject(name, parent);
}

void GameObject::SetLayer(int layer) {
  // Thrown before anything changes, so the old layer stays in force.
  if (layer < 0 || layer > 31) throw ArgumentError("layer " + std::to_string(layer) + " outside 0..31 on \"" + m_name + "\"");
  if (layer != m_layer) {
    m_layer = layer;
    ++m_transform.m_version;  // physics picks the new layer up at its next step
  }
}

namespace {
// Wiring rather than state: installed once with the component types, it reads the live table, so
// the test world has nothing to reset here.
std::function<int(const std::string&)>& LayerNameResolver() {
  static std::function<int(const std::string&)> s_resolver;
  return s_resolver;
}
}  // namespace

void GameObject::SetLayerNameResolver(std::function<int(const std::string&)> resolver) {
  LayerNameResolver() = std::move(resolver);
}

void GameObject::SetLayer(const std::string& layerName) {
  const auto& resolver = LayerNameResolver();
  // Without a resolver the result is -1, so a missing table and an unknown name end in the same
  // error.
  int layer = resolver ? resolver(layerName) : -1;
  if (layer < 0 || layer > 31) throw ArgumentError("unknown layer \"" + layerName + "\" on \"" + m_name + "\"");
  SetLayer(layer);
}

void GameObject::SetActive(bool active) {
  if (m_activeSelf == active) return;
  // Set before the call below, which receives just the object and has to find the new flag on it.
  m_activeSelf = active;
  World::Current().RefreshActive(*this);
}

void GameObject::MarkSurviveSceneLoad() {
  Transform& root = m_transform.Root();
  GameObject& rootObject = root.Owner();
  rootObject.m_surviveSceneLoad = true;
  World& world = World::Current();
  // Templates, objects without a scene and trees already in the survivor scene keep the mark but
  // are not moved.
  if (!rootObject.m_isTemplate && rootObject.m_scene != nullptr && rootObject.m_scene != &world.SurvivorScene()) {
    // Order matters: the detach runs while m_scene still names the old scene, the attach once it
    // names the survivor scene.
    root.Detach();
    world.SetSceneRecursive(rootObject, &world.SurvivorScene());
    root.AttachTo(nullptr);
  }
}

bool GameObject::SurvivesSceneLoad() const {
  // The mark lives on the root, so a child moved under another root answers with that root's mark.
  const GameObject& root = const_cast<GameObject*>(this)->m_transform.Root().Owner();
  return root.m_surviveSceneLoad;
}

Ref<Component> GameObject::AddComponent(const std::string& typeName) {
  const ComponentType* type = ComponentRegistry::Find(typeName);
  if (type == nullptr) throw KeyError("unknown component type \"" + typeName + "\"");
  return AddComponent(*type);
}

Ref<Component> GameObject::AddComponent(const ComponentType& type) { return Attach(type.create(), type); }

Component* GameObject::Attach(std::unique_ptr<Component> component, const ComponentType& type) {
  if (!IsAlive()) throw MissingReferenceError("cannot add a component to a destroyed object");
  // Taken before the move below empties the unique_ptr.
  Component* c = component.get();
  c->m_gameObject = this;
  // Keeps a pointer, not a copy, so the type must outlive the component.
  c->m_type = &type;
  m_components.push_back(std::move(component));
  // Comes last, so that the World receives a component that already has its owner and type and is
  // in the list.
  World::Current().OnComponentAttached(*c);
  return c;
}

void Destroy(Object* object, float delaySeconds) {
  if (object != nullptr) World::Current().Destroy(object, delaySeconds);
}

void DestroyImmediate(Object* object) {
  if (object != nullptr) World::Current().DestroyImmediate(object);
}

}  // namespace Engine
