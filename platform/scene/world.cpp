// The world. Sections:
//   1. life of the world, systems and the hook boundary
//   2. objects and components: creation, activation, enabling
//   3. destruction and collection
//   4. templates and instantiation
//   5. scenes
//   6. queries
//   7. the frame
//   8. application lifecycle and callbacks from systems
#include "platform/scene/world.h"

#include <algorithm>
#include <chrono>

namespace Engine {

namespace {
World* s_current = nullptr;

double WallSeconds() {
  static const auto s_start = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - s_start).count();
}
}  // namespace

// --- 1. life of the world ------------------------------------------------------------------------

World::World() {
  if (s_current != nullptr) throw InvalidOperationError("a world exists already");
  s_current = this;
  Scene& first = CreateScene("Untitled");
  m_activeScene = &first;
  auto survivors = std::make_unique<Scene>();
  survivors->m_name = "DontDestroyOnLoad";
  survivors->m_handle = -1;
  m_survivors = survivors.get();
  m_scenes.push_back(std::move(survivors));
}

World::~World() {
  m_tearingDown = true;
  // Every live scene object meets its destroyed hooks, so components unsubscribe what they added.
  for (auto& scene : m_scenes) {
    std::vector<Transform*> roots = scene->m_roots;
    for (Transform* root : roots) DestroyObjectNow(root->Owner());
  }
  m_routines.Clear();
  m_systems.clear();
  m_systemsByType.clear();
  m_components.clear();
  m_objects.clear();
  s_current = nullptr;
}

World& World::Current() {
  if (s_current == nullptr) throw InvalidOperationError("no world exists");
  return *s_current;
}

World* World::CurrentOrNull() { return s_current; }

void World::RunHook(Component& component, const char* hook, const std::function<void()>& body) {
  struct Depth {
    int& depth;
    explicit Depth(int& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
  } depth(m_hookDepth);
  try {
    body();
  } catch (const Error& e) {
    Log::Error(std::string(e.Kind()) + ": " + e.what() + " in " + hook + " of " + component.TypeName(), &component);
  } catch (const std::exception& e) {
    Log::Error(std::string("exception: ") + e.what() + " in " + hook + " of " + component.TypeName(), &component);
  } catch (...) {
    // A thrown int or string would otherwise end the program through std::terminate, unsaved.
    Log::Error(std::string("exception of a type not derived from std::exception in ") + hook + " of " +
                   component.TypeName(),
               &component);
  }
}

// --- 2. objects and components -------------------------------------------------------------------

GameObject* World::NewObject(const std::string& name) {
  m_objects.push_back(std::unique_ptr<GameObject>(new GameObject(name)));
  return m_objects.back().get();
}

Ref<GameObject> World::CreateObject(const std::string& name, Transform* parent) {
  GameObject* object = NewObject(name);
  Scene* scene = parent != nullptr ? parent->Owner().GetScene() : m_activeScene;
  object->m_scene = scene;
  object->m_isTemplate = parent != nullptr && parent->Owner().IsTemplate();
  object->m_transform.AttachTo(parent);
  RefreshActive(*object);
  return object;
}

Ref<GameObject> World::CreateDetached(const std::string& name) { return NewObject(name); }

Ref<GameObject> World::CreateTemplateObject(const std::string& name) {
  GameObject* object = NewObject(name);
  object->m_isTemplate = true;
  return object;
}

void World::OnComponentAttached(Component& component) {
  m_components.push_back(&component);
  const ComponentType& type = component.Type();
  if (type.hasUpdate) m_updates.push_back(&component);
  if (type.hasLateUpdate) m_lateUpdates.push_back(&component);
  if (type.hasPhysicsStep) m_physicsSteps.push_back(&component);
  if (component.m_gameObject->ActiveInHierarchy()) CreateAndEnable(component);
}

void World::CreateAndEnable(Component& component) {
  if (!component.IsAlive()) return;
  if (!component.m_created) {
    component.m_created = true;
    RunHook(component, "OnCreated", [&] { component.OnCreated(); });
  }
  if (component.IsAlive() && component.m_enabled && component.m_gameObject->ActiveInHierarchy() &&
      !component.m_enabledHookRan)
    EnableHooks(component);
}

void World::EnableHooks(Component& component) {
  component.m_enabledHookRan = true;
  RunHook(component, "OnEnabled", [&] { component.OnEnabled(); });
  if (!component.m_started && !component.m_startQueued && component.IsAlive()) {
    component.m_startQueued = true;
    m_startQueue.push_back(&component);
  }
}

void World::DisableHooks(Component& component) {
  if (!component.m_enabledHookRan) return;
  component.m_enabledHookRan = false;
  RunHook(component, "OnDisabled", [&] { component.OnDisabled(); });
}

void World::SetComponentEnabled(Component& component, bool enabled) {
  component.m_enabled = enabled;
  if (!component.m_created || !component.m_gameObject->ActiveInHierarchy()) return;
  if (enabled && !component.m_enabledHookRan)
    EnableHooks(component);
  else if (!enabled)
    DisableHooks(component);
}

void World::CollectActivation(GameObject& object, bool parentActive, std::vector<GameObject*>& changed) {
  bool active = parentActive && object.m_activeSelf && object.m_scene != nullptr && !object.m_isTemplate &&
                object.IsAlive();
  if (active != object.m_activeInHierarchy) {
    object.m_activeInHierarchy = active;
    changed.push_back(&object);
  } else if (!active) {
    return;  // nothing below can have changed: it was inactive and stays so
  } else if (&object != changed.front()) {
    return;  // active before and after: the subtree keeps its state
  }
  for (Transform* child : object.m_transform.Children()) CollectActivation(child->Owner(), active, changed);
}

void World::RefreshActive(GameObject& object, bool createHidden) {
  Transform* parent = object.m_transform.Parent();
  bool parentActive = parent == nullptr || parent->Owner().ActiveInHierarchy();
  bool active = parentActive && object.m_activeSelf && object.m_scene != nullptr && !object.m_isTemplate &&
                object.IsAlive();
  if (active == object.m_activeInHierarchy) return;
  std::vector<GameObject*> changed;
  changed.push_back(&object);
  object.m_activeInHierarchy = active;
  for (Transform* child : object.m_transform.Children()) CollectActivation(child->Owner(), active, changed);
  RunActivationHooks(changed, active, createHidden);
}

void World::RunActivationHooks(const std::vector<GameObject*>& changed, bool active, bool createHidden) {
  // Flags are all set first, so each created hook can find every object that is now active.
  std::vector<RefBase> refs;
  refs.reserve(changed.size());
  for (GameObject* object : changed) refs.emplace_back(object);
  for (const RefBase& ref : refs) {
    auto* object = static_cast<GameObject*>(ref.GetObject());
    if (object == nullptr) continue;
    // A copy's objects take their creation step even when an earlier hook hid them, so what they
    // set up there (a cube's value) is in place when the instantiating code goes on.
    const bool createAnyway = active && createHidden;
    if (object->m_activeInHierarchy != active && !createAnyway) continue;
    for (size_t i = 0; i < object->m_components.size(); ++i) {
      Component& component = *object->m_components[i];
      if (!component.IsAlive()) continue;
      if (object->m_activeInHierarchy != active) {
        if (createAnyway && !component.m_created) CreateAndEnable(component);  // created only: it is hidden
        continue;
      }
      if (active) {
        CreateAndEnable(component);
      } else {
        DisableHooks(component);
        m_routines.StopAll(component);
      }
    }
  }
}

// --- 3. destruction ------------------------------------------------------------------------------

namespace {
bool IsTemplatePart(Object* object) {
  if (auto* go = dynamic_cast<GameObject*>(object)) return go->IsTemplate();
  if (auto* component = dynamic_cast<Component*>(object)) return component->GetGameObject().IsTemplate();
  return false;
}
}  // namespace

void World::Destroy(Object* object, float delaySeconds) {
  if (object == nullptr || !object->IsAlive()) return;
  if (IsTemplatePart(object) && !m_tearingDown) {
    Log::Error("templates cannot be destroyed", object);
    return;
  }
  m_pendingDestroy.push_back({RefBase(object), Time::GameTime() + delaySeconds});
}

void World::DestroyImmediate(Object* object, bool allowTemplates) {
  if (object == nullptr || !object->IsAlive()) return;
  if (!allowTemplates && IsTemplatePart(object) && !m_tearingDown) {
    Log::Error("templates cannot be destroyed", object);
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(object))
    DestroyObjectNow(*go);
  else if (auto* component = dynamic_cast<Component*>(object))
    DestroyComponentNow(*component);
}

void World::CollectDoomed(GameObject& from, std::vector<GameObject*>& doomed) {
  std::vector<Transform*> stack{&from.m_transform};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    GameObject& object = t->Owner();
    if (!object.m_destroyQueued) {
      object.m_destroyQueued = true;
      doomed.push_back(&object);
    }
    for (auto it = t->Children().rbegin(); it != t->Children().rend(); ++it)
      if (!(*it)->Owner().m_destroyQueued) stack.push_back(*it);
  }
}

void World::DestroyObjectNow(GameObject& root) {
  if (!root.IsAlive() || root.m_destroyQueued) return;
  std::vector<GameObject*> doomed;
  CollectDoomed(root, doomed);
  // Hooks may create objects under the dying tree; those go with it, so the hooks run again for
  // whatever appeared until nothing new does.
  for (size_t done = 0; done < doomed.size();) {
    const size_t end = doomed.size();
    for (size_t i = done; i < end; ++i)
      for (size_t c = 0; c < doomed[i]->m_components.size(); ++c) DisableHooks(*doomed[i]->m_components[c]);
    for (size_t i = done; i < end; ++i) {
      GameObject* object = doomed[i];
      for (size_t c = 0; c < object->m_components.size(); ++c) {
        Component& component = *object->m_components[c];
        if (!component.IsAlive()) continue;
        m_routines.StopAll(component);
        if (component.m_created) RunHook(component, "OnDestroyed", [&] { component.OnDestroyed(); });
      }
    }
    done = end;
    for (size_t i = 0; i < end; ++i)
      for (Transform* child : doomed[i]->m_transform.Children())
        if (!child->Owner().m_destroyQueued) CollectDoomed(child->Owner(), doomed);
  }
  for (GameObject* object : doomed) {
    for (auto& component : object->m_components) {
      m_routines.StopAll(*component);
      if (component->IsAlive()) ++m_deadComponents;
      component->MarkDestroyed();
    }
    object->m_activeInHierarchy = false;
  }
  // Every doomed object whose parent lives on (or that is a scene root) leaves its list; a hook may
  // have moved one out of the dying tree.
  for (GameObject* object : doomed) {
    Transform* parent = object->m_transform.Parent();
    if (parent == nullptr || !parent->Owner().m_destroyQueued) object->m_transform.Detach();
  }
  for (GameObject* object : doomed) {
    object->MarkDestroyed();
    m_graveyard.push_back(object);
  }
  m_componentsDied = true;
}

void World::DestroyComponentNow(Component& component) {
  if (!component.IsAlive()) return;
  DisableHooks(component);
  m_routines.StopAll(component);
  if (component.m_created && component.IsAlive()) RunHook(component, "OnDestroyed", [&] { component.OnDestroyed(); });
  m_routines.StopAll(component);
  if (component.IsAlive()) {
    ++m_deadComponents;
    m_componentsDied = true;
    // A living object keeps a dead component in its list until the next sweep.
    if (!component.m_gameObject->m_destroyQueued) m_holdersOfDead.push_back(component.m_gameObject);
  }
  component.MarkDestroyed();
}

void World::ProcessDueDestruction() {
  double now = Time::GameTime();
  std::vector<PendingDestroy> due;
  std::vector<PendingDestroy> later;
  for (const PendingDestroy& p : m_pendingDestroy) (p.due <= now + 1e-9 ? due : later).push_back(p);
  m_pendingDestroy = std::move(later);
  for (const PendingDestroy& p : due) DestroyImmediate(p.target.GetObject());
}

void World::Collect() {
  if (!m_componentsDied && m_graveyard.empty()) return;
  // The dead stay allocated, and every list skips them, until they are an eighth of what is
  // listed: one sweep then pays for many deaths, where sweeping every list and every object's
  // components whenever anything died cost in proportion to the whole scene each time.
  if ((m_deadComponents + m_graveyard.size()) * 8 < m_components.size() + 256) return;
  Sweep();
}

void World::Sweep() {
  auto dead = [](Component* c) { return !c->IsAlive(); };
  std::erase_if(m_components, dead);
  std::erase_if(m_updates, dead);
  std::erase_if(m_lateUpdates, dead);
  std::erase_if(m_physicsSteps, dead);
  std::erase_if(m_startQueue, dead);
  std::sort(m_holdersOfDead.begin(), m_holdersOfDead.end());
  m_holdersOfDead.erase(std::unique(m_holdersOfDead.begin(), m_holdersOfDead.end()), m_holdersOfDead.end());
  for (GameObject* object : m_holdersOfDead)
    if (!object->m_destroyQueued) std::erase_if(object->m_components, [](auto& c) { return !c->IsAlive(); });
  m_holdersOfDead.clear();
  if (!m_graveyard.empty()) {
    std::erase_if(m_objects, [](auto& object) { return !object->IsAlive(); });
    m_graveyard.clear();
  }
  m_deadComponents = 0;
  m_componentsDied = false;
}

// --- 4. templates and instantiation --------------------------------------------------------------

GameObject* World::CloneTree(const GameObject& original, CloneMap& map,
                             std::vector<std::pair<const Component*, Component*>>& pairs) {
  GameObject* copy = NewObject(original.m_name);
  copy->m_tag = original.m_tag;
  copy->m_layer = original.m_layer;
  copy->m_activeSelf = original.m_activeSelf;
  copy->m_transform.m_localPosition = original.m_transform.m_localPosition;
  copy->m_transform.m_localRotation = original.m_transform.m_localRotation;
  copy->m_transform.m_localScale = original.m_transform.m_localScale;
  map[&original] = copy;
  for (const auto& component : original.m_components) {
    if (!component->IsAlive()) continue;
    const ComponentType& type = component->Type();
    std::unique_ptr<Component> made = type.create();
    Component* c = made.get();
    c->m_gameObject = copy;
    c->m_type = &type;
    c->m_enabled = component->m_enabled;
    copy->m_components.push_back(std::move(made));
    map[component.get()] = c;
    pairs.emplace_back(component.get(), c);
  }
  for (Transform* child : original.m_transform.Children()) {
    GameObject* childCopy = CloneTree(child->Owner(), map, pairs);
    childCopy->m_transform.m_parent = &copy->m_transform;
    copy->m_transform.m_children.push_back(&childCopy->m_transform);
  }
  return copy;
}

Ref<GameObject> World::CloneDetached(const GameObject& original) {
  if (!original.IsAlive()) throw MissingReferenceError("cannot instantiate a destroyed object");
  CloneMap map;
  std::vector<std::pair<const Component*, Component*>> pairs;
  GameObject* copy = CloneTree(original, map, pairs);
  for (auto& [from, to] : pairs)
    for (const FieldInfo& field : from->Type().fields)
      field.copy(to->Type().self(to), from->Type().self(const_cast<Component*>(from)), map);
  // Components are registered only now, so none of them runs a hook before every field is set.
  for (auto& [from, to] : pairs) {
    m_components.push_back(to);
    const ComponentType& type = to->Type();
    if (type.hasUpdate) m_updates.push_back(to);
    if (type.hasLateUpdate) m_lateUpdates.push_back(to);
    if (type.hasPhysicsStep) m_physicsSteps.push_back(to);
  }
  return copy;
}

void World::MarkAsTemplate(GameObject& root) {
  std::vector<Transform*> stack{&root.m_transform};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    t->Owner().m_isTemplate = true;
    for (Transform* child : t->Children()) stack.push_back(child);
  }
}

Ref<GameObject> World::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
  GameObject* copy = CloneDetached(original).Get();
  bool intoTemplate = parent != nullptr && parent->Owner().IsTemplate();
  if (intoTemplate) MarkAsTemplate(*copy);
  glm::vec3 position = original.m_transform.Position();
  glm::quat rotation = original.m_transform.Rotation();
  Scene* scene = intoTemplate ? nullptr : (parent != nullptr ? parent->Owner().GetScene() : m_activeScene);
  SetSceneRecursive(*copy, scene);
  copy->m_transform.AttachTo(parent);
  if (worldPositionStays && parent != nullptr) {
    copy->m_transform.SetPosition(position);
    copy->m_transform.SetRotation(rotation);
  }
  copy->m_transform.MarkDirty();
  RefreshActive(*copy, true);
  return copy;
}

Ref<GameObject> World::Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                                   Transform* parent) {
  // Placed before the hooks run, so created hooks see the final placement.
  GameObject* copy = CloneDetached(original).Get();
  bool intoTemplate = parent != nullptr && parent->Owner().IsTemplate();
  if (intoTemplate) MarkAsTemplate(*copy);
  Scene* scene = intoTemplate ? nullptr : (parent != nullptr ? parent->Owner().GetScene() : m_activeScene);
  SetSceneRecursive(*copy, scene);
  copy->m_transform.AttachTo(parent);
  copy->m_transform.SetPosition(position);
  copy->m_transform.SetRotation(rotation);
  RefreshActive(*copy, true);
  return copy;
}

void World::SetSceneRecursive(GameObject& object, Scene* scene) {
  object.m_scene = scene;
  for (Transform* child : object.m_transform.Children()) SetSceneRecursive(child->Owner(), scene);
}

void World::PlaceInScene(Scene& scene, const std::vector<Ref<GameObject>>& refs) {
  std::vector<GameObject*> roots;
  for (const Ref<GameObject>& ref : refs)
    if (GameObject* root = ref.Get()) roots.push_back(root);
  std::vector<GameObject*> changed;
  for (GameObject* root : roots) {
    SetSceneRecursive(*root, &scene);
    root->m_transform.AttachTo(nullptr);
    root->m_transform.MarkDirty();
  }
  for (GameObject* root : roots) {
    std::vector<GameObject*> part{root};
    bool active = root->m_activeSelf && root->IsAlive();
    if (active != root->m_activeInHierarchy) {
      root->m_activeInHierarchy = active;
      for (Transform* child : root->m_transform.Children()) CollectActivation(child->Owner(), active, part);
      changed.insert(changed.end(), part.begin(), part.end());
    }
  }
  RunActivationHooks(changed, true);
}

// --- 5. scenes -----------------------------------------------------------------------------------

Scene& World::CreateScene(const std::string& name) {
  auto scene = std::make_unique<Scene>();
  scene->m_name = name;
  scene->m_handle = m_nextSceneHandle++;
  Scene& ref = *scene;
  m_scenes.push_back(std::move(scene));
  if (m_activeScene == nullptr) m_activeScene = &ref;
  return ref;
}

Scene* World::FindScene(const std::string& name) const {
  for (const auto& scene : m_scenes)
    if (scene->m_name == name && scene.get() != m_survivors) return scene.get();
  return nullptr;
}

void World::UnloadScene(Scene& scene) {
  if (&scene == m_survivors) return;
  // Objects that destruction hooks create go to another scene, never to this one.
  if (m_activeScene == &scene) {
    m_activeScene = nullptr;
    for (auto& s : m_scenes)
      if (s.get() != m_survivors && s.get() != &scene) m_activeScene = s.get();
    if (m_activeScene == nullptr) m_activeScene = &CreateScene("Untitled");
  }
  while (!scene.m_roots.empty()) {
    std::vector<Transform*> roots = scene.m_roots;
    for (Transform* root : roots) DestroyObjectNow(root->Owner());
  }
  scene.m_loaded = false;
  auto it = std::find_if(m_scenes.begin(), m_scenes.end(), [&](auto& s) { return s.get() == &scene; });
  if (it != m_scenes.end()) m_scenes.erase(it);
}

Status World::LoadScene(const std::string& name, LoadSceneMode mode) {
  if (!m_sceneLoader) return Status::Fail("no scene loader is set");
  // Inside a frame or a hook the current objects are still at work: load when they are done.
  if (m_inFrame || m_hookDepth > 0) {
    m_pendingLoads.push_back({name, mode});
    return Status::Ok();
  }
  Status status = LoadSceneNow(name, mode);
  ProcessPendingSceneLoads();
  return status;
}

Status World::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
  // Built first, detached: a file that does not load leaves the current scenes as they are.
  std::vector<GameObject*> roots;
  if (Status built = m_sceneLoader(name, roots); !built) return built;
  std::vector<Scene*> old;
  if (mode == LoadSceneMode::SINGLE)
    for (auto& scene : m_scenes)
      if (scene.get() != m_survivors) old.push_back(scene.get());
  Scene& scene = CreateScene(name);
  if (mode == LoadSceneMode::SINGLE) {
    m_activeScene = &scene;
    for (Scene* s : old) UnloadScene(*s);
    Time::MarkSceneLoaded();
  }
  PlaceInScene(scene, std::vector<Ref<GameObject>>(roots.begin(), roots.end()));
  return Status::Ok();
}

void World::ProcessPendingSceneLoads() {
  while (!m_pendingLoads.empty()) {
    PendingLoad load = m_pendingLoads.front();
    m_pendingLoads.erase(m_pendingLoads.begin());
    if (Status status = LoadSceneNow(load.name, load.mode); !status)
      Log::Error("cannot load scene \"" + load.name + "\": " + status.Error());
  }
}

// --- 6. queries ----------------------------------------------------------------------------------

void World::VisitActiveObjects(const std::function<bool(GameObject&)>& visit) const {
  std::vector<Transform*> stack;
  for (const auto& scene : m_scenes) {
    for (auto it = scene->m_roots.rbegin(); it != scene->m_roots.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      GameObject& object = t->Owner();
      if (!object.m_activeInHierarchy) continue;
      if (visit(object)) return;
      for (auto c = t->Children().rbegin(); c != t->Children().rend(); ++c) stack.push_back(*c);
    }
  }
}

Ref<GameObject> World::Find(const std::string& name) const {
  GameObject* found = nullptr;
  VisitActiveObjects([&](GameObject& object) {
    if (object.Name() == name) found = &object;
    return found != nullptr;
  });
  return found;
}

Ref<GameObject> World::FindWithTag(const std::string& tag) const {
  GameObject* found = nullptr;
  VisitActiveObjects([&](GameObject& object) {
    if (object.Tag() == tag) found = &object;
    return found != nullptr;
  });
  return found;
}

// --- 7. the frame --------------------------------------------------------------------------------

void World::RunStarts() {
  std::vector<Component*> queue = std::move(m_startQueue);
  m_startQueue.clear();
  std::vector<RefBase> refs;
  refs.reserve(queue.size());
  for (Component* c : queue) refs.emplace_back(c);
  for (const RefBase& ref : refs) {
    auto* c = static_cast<Component*>(ref.GetObject());
    if (c == nullptr) continue;
    c->m_startQueued = false;
    if (c->m_started || !c->IsActiveAndEnabled()) continue;  // queued again when next enabled
    c->m_started = true;
    RunHook(*c, "OnFirstFrame", [c] { c->OnFirstFrame(); });
  }
}

void World::Frame(float dt) {
  m_inFrame = true;
  Time::BeginFrame(dt, WallSeconds());
  const int64_t frame = Time::FrameCount();

  // 1. platform events
  for (auto& system : m_systems) system->BeginFrame();

  // 2. physics at the fixed step
  m_physicsAccumulator += Time::DeltaTime();
  const float step = Time::FixedStep();
  int steps = 0;
  while (m_physicsAccumulator + 1e-9 >= step) {
    if (steps == m_maxPhysicsSteps) {
      m_physicsAccumulator = 0.0;  // too far behind: drop the rest instead of spiralling
      break;
    }
    Time::SetPhysicsDelta(true);
    for (size_t i = 0, n = m_physicsSteps.size(); i < n; ++i) {
      Component* c = m_physicsSteps[i];
      if (c->IsActiveAndEnabled() && c->m_started) RunHook(*c, "OnPhysicsStep", [c] { c->OnPhysicsStep(); });
    }
    for (auto& system : m_systems) system->PhysicsStep(step);
    m_routines.ResumePhysicsStep();
    Time::SetPhysicsDelta(false);
    m_physicsAccumulator -= step;
    ++steps;
  }
  m_physicsStepsLastFrame = steps;

  // 3. first frame and every frame, then the user interface
  RunStarts();
  for (size_t i = 0, n = m_updates.size(); i < n; ++i) {
    Component* c = m_updates[i];
    if (c->m_started && c->IsActiveAndEnabled()) RunHook(*c, "OnUpdate", [c] { c->OnUpdate(); });
  }
  for (auto& system : m_systems) system->UserInterface();

  // 4. routines on time and on the next frame
  m_routines.ResumeFrame(Time::GameTime(), Time::RealTime(), frame);

  // 5. animation
  for (auto& system : m_systems) system->Animate(Time::DeltaTime());

  // 6. after the updates
  for (size_t i = 0, n = m_lateUpdates.size(); i < n; ++i) {
    Component* c = m_lateUpdates[i];
    if (c->m_started && c->IsActiveAndEnabled()) RunHook(*c, "OnLateUpdate", [c] { c->OnLateUpdate(); });
  }

  // 7. rendering
  for (auto& system : m_systems) system->Render();

  // 8. end of frame
  m_routines.ResumeEndOfFrame(frame);

  // 9. deferred destruction, scene loads
  ProcessDueDestruction();
  ProcessPendingSceneLoads();
  Collect();
  for (auto& system : m_systems) system->EndFrame();
  m_inFrame = false;
}

// --- 8. lifecycle and callbacks ------------------------------------------------------------------

void World::Pause(bool paused) {
  m_paused = paused;
  std::vector<RefBase> refs(m_components.begin(), m_components.end());
  for (const RefBase& ref : refs) {
    auto* c = static_cast<Component*>(ref.GetObject());
    if (c != nullptr && c->IsActiveAndEnabled())
      RunHook(*c, "OnApplicationPaused", [c, paused] { c->OnApplicationPaused(paused); });
  }
  for (auto& system : m_systems) system->ApplicationPaused(paused);
}

void World::Quit() {
  std::vector<RefBase> refs(m_components.begin(), m_components.end());
  for (const RefBase& ref : refs) {
    auto* c = static_cast<Component*>(ref.GetObject());
    if (c != nullptr && c->IsActiveAndEnabled())
      RunHook(*c, "OnApplicationQuitting", [c] { c->OnApplicationQuitting(); });
  }
  m_quitting = true;
}

void World::DeliverTriggerEntered(EngineKey, GameObject& to, Collider& other) {
  RefBase target(&to);
  for (size_t i = 0; i < to.m_components.size(); ++i) {
    if (target.GetObject() == nullptr) return;
    Component* c = to.m_components[i].get();
    if (c->IsAlive() && c->m_created && to.m_activeInHierarchy)
      RunHook(*c, "OnTriggerEntered", [&] { c->OnTriggerEntered(other); });
  }
}

void World::DeliverContactBegun(EngineKey, GameObject& to, const Contact& contact) {
  RefBase target(&to);
  for (size_t i = 0; i < to.m_components.size(); ++i) {
    if (target.GetObject() == nullptr) return;
    Component* c = to.m_components[i].get();
    if (c->IsAlive() && c->m_created && to.m_activeInHierarchy)
      RunHook(*c, "OnContactBegun", [&] { c->OnContactBegun(contact); });
  }
}

}  // namespace Engine
