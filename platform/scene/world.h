#pragma once
/// The world: every scene, object and component, and the frame loop that drives them.
///
///   Engine::World world;                                  // becomes World::Current()
///   world.SetSceneLoader(BuildSceneFromFile);             // the asset module installs its own
///   if (Engine::Status loaded = world.LoadScene("Game"); !loaded) Engine::Log::Error(loaded.Error());
///   while (!Engine::Application::QuitRequested()) world.Frame(1.0f / 60.0f);
///
/// One frame, in order: platform events; physics steps at the fixed step (physics-step hooks, the
/// physics system's step and its callbacks, then routines waiting for the step); first-frame and
/// every-frame hooks, then the user-interface event system; routines waiting on time or the next
/// frame; animation; after-update hooks; rendering; routines waiting for the end of the frame;
/// deferred destruction and scene loads.
///
/// During a frame, hooks may destroy (at once or at its end), create and add, and hold handles:
/// component.h lists what each does to the rest of the frame. Structural changes never disturb
/// the phase being walked: a component added during a phase joins the next frame, one destroyed
/// at once is skipped, and memory goes only after the frame's deferred destruction.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/routine_scheduler.h"
#include "platform/scene/status.h"
#include "platform/scene/time.h"

namespace Engine {

class Collider;
struct Contact;
class Animator;
class BoundEvent;
class UiLayout;
class WorldSystem;
namespace PhysicsDetail {
struct Impl;
}

/// Pass-key of the calls that only the engine's own systems make (delivering hooks from physics,
/// the user interface, animation and routines): game code cannot make one, so those calls are not
/// part of its API.
class EngineKey {
  EngineKey() = default;
  friend class WorldSystem;
  friend class World;
  friend class RoutineScheduler;
  friend class Animator;
  friend class BoundEvent;
  friend class UiLayout;
  friend struct PhysicsDetail::Impl;
};

/// A loaded scene: a name and its root objects in sibling order.
class Scene {
public:
  const std::string& Name() const { return m_name; }
  bool IsLoaded() const { return m_loaded; }
  const std::vector<Transform*>& Roots() const { return m_roots; }
  int Handle() const { return m_handle; }

private:
  friend class World;
  friend class Transform;
  std::string m_name;
  int m_handle = 0;
  bool m_loaded = true;
  std::vector<Transform*> m_roots;
};

/// A part of the engine that runs at fixed phases of the frame (physics, input, user interface,
/// animation, rendering). Systems are owned by the world and run in the order they were added.
class WorldSystem {
public:
  virtual ~WorldSystem() = default;
  virtual void BeginFrame() {}              ///< Phase 1: platform and input events.
  virtual void PhysicsStep(float step) {}   ///< Phase 2: one fixed step, then its callbacks.
  virtual void UserInterface() {}           ///< Phase 3, after the every-frame hooks.
  virtual void Animate(float dt) {}         ///< Phase 5.
  virtual void Render() {}                  ///< Phase 7.
  virtual void EndFrame() {}                ///< After deferred destruction.
  /// The application was paused (true) or resumed, after the components heard it.
  virtual void ApplicationPaused(bool paused) { (void)paused; }

protected:
  /// The key to the world's engine-only calls (RunHook, the contact and trigger deliveries).
  static EngineKey Key() { return EngineKey(); }
};

enum class LoadSceneMode { SINGLE, ADDITIVE };

class World {
public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The live world; throws InvalidOperationError when there is none.
  static World& Current();
  static World* CurrentOrNull();

  // --- frame ---------------------------------------------------------------------------------
  /// Runs one frame of `dt` game seconds.
  void Frame(float dt);
  bool InFrame() const { return m_inFrame; }
  /// Most physics steps one frame may run to catch up (designer setting, default 8).
  void SetMaxPhysicsStepsPerFrame(int steps) { m_maxPhysicsSteps = steps < 1 ? 1 : steps; }
  int PhysicsStepsLastFrame() const { return m_physicsStepsLastFrame; }

  // --- systems -------------------------------------------------------------------------------
  template <class T, class... Args>
  T& AddSystem(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *system;
    m_systemsByType[std::type_index(typeid(T))] = system.get();
    m_systems.push_back(std::move(system));
    return ref;
  }
  /// The system of type T, or null.
  template <class T>
  T* GetSystem() const {
    auto it = m_systemsByType.find(std::type_index(typeid(T)));
    return it == m_systemsByType.end() ? nullptr : static_cast<T*>(it->second);
  }

  // --- scenes --------------------------------------------------------------------------------
  Scene& ActiveScene() { return *m_activeScene; }
  void SetActiveScene(Scene& scene) { m_activeScene = &scene; }
  const std::vector<std::unique_ptr<Scene>>& Scenes() const { return m_scenes; }
  /// Scene that holds objects marked to survive scene loads.
  Scene& SurvivorScene() { return *m_survivors; }
  /// Builds the root objects of a scene by name, detached (CreateDetached), without placing them;
  /// set by the asset module.
  using SceneLoader = std::function<Status(const std::string& name, std::vector<GameObject*>& roots)>;
  void SetSceneLoader(SceneLoader loader) { m_sceneLoader = std::move(loader); }
  /// Loads a scene: at once outside frames and hooks, else at the end of the frame (or of the
  /// outer load). The file is built first; when it fails nothing changes. Single mode then destroys
  /// every object that does not survive scene loads.
  Status LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::SINGLE);
  /// Destroys a scene's objects and removes it.
  void UnloadScene(Scene& scene);
  /// A new empty scene (made active when it is the first).
  Scene& CreateScene(const std::string& name);
  Scene* FindScene(const std::string& name) const;

  // --- objects -------------------------------------------------------------------------------
  /// A new active object at the root of the active scene, or under `parent`.
  Ref<GameObject> CreateObject(const std::string& name, Transform* parent = nullptr);
  /// A new object outside every scene, not active, for building trees before placing them.
  Ref<GameObject> CreateDetached(const std::string& name);
  /// A new template object: never active, never in a scene (loaded templates are made of these).
  Ref<GameObject> CreateTemplateObject(const std::string& name);
  /// Places detached trees as roots of `scene`, then runs the hooks of every object that is now
  /// active (all placed first, so each can find the others while it is being created). Roots that
  /// read as none are skipped.
  void PlaceInScene(Scene& scene, const std::vector<Ref<GameObject>>& roots);

  /// Copies `original` with its whole tree; references inside the tree point at the copies,
  /// references outside stay. The creation hooks of every object that was active in the original
  /// run before this returns, also of one that an earlier creation hook hid (it gets no enabled
  /// hook until it is shown).
  /// The handle reads as none when a creation hook of the copy destroyed it at once.
  Ref<GameObject> Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
  /// Copies `original` placed at `position` and `rotation` (world space) before any hook runs.
  Ref<GameObject> Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation, Transform* parent = nullptr);
  /// Copies `original` like Instantiate and answers the component T on the copy's root. Throws
  /// ArgumentError, copying nothing, when the original's root has no T.
  template <class T>
  Ref<T> Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false) {
    RequireRootComponent<T>(original);
    GameObject* copy = Instantiate(original, parent, worldPositionStays).Get();
    return copy != nullptr ? copy->template GetComponent<T>() : nullptr;
  }
  template <class T>
  Ref<T> Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation, Transform* parent = nullptr) {
    RequireRootComponent<T>(original);
    GameObject* copy = Instantiate(original, position, rotation, parent).Get();
    return copy != nullptr ? copy->template GetComponent<T>() : nullptr;
  }
  /// Copies `original` like Instantiate, but leaves the copy detached: no scene, no hooks yet.
  Ref<GameObject> CloneDetached(const GameObject& original);
  /// Turns a detached tree into template objects (never active, never in a scene).
  void MarkAsTemplate(GameObject& root);

  /// The first component of type T on an object active in the hierarchy, in the loaded scenes.
  template <class T>
  Ref<T> FindFirstActive() const {
    Ref<T> found;
    VisitActiveObjects([&](GameObject& object) {
      found = object.GetComponent<T>();
      return bool(found);
    });
    return found;
  }
  /// Every component of type T on objects active in the hierarchy, in the loaded scenes.
  template <class T>
  std::vector<Ref<T>> FindAllActive() const {
    std::vector<Ref<T>> all;
    VisitActiveObjects([&](GameObject& object) {
      for (const auto& c : object.GetComponents<T>()) all.push_back(c);
      return false;
    });
    return all;
  }
  /// The first active object with this name, or none.
  Ref<GameObject> Find(const std::string& name) const;
  /// The first active object with this tag, or none.
  Ref<GameObject> FindWithTag(const std::string& tag) const;
  /// Calls `visit` on every object active in the hierarchy, scene by scene, in hierarchy order,
  /// until it returns true.
  void VisitActiveObjects(const std::function<bool(GameObject&)>& visit) const;

  void Destroy(Object* object, float delaySeconds = 0.0f);
  /// Destroys at once. Templates are refused (one error line) unless `allowTemplates`, which only
  /// the asset loader uses to drop a template that failed to load.
  void DestroyImmediate(Object* object, bool allowTemplates = false);

  size_t ObjectCount() const { return m_objects.size() - m_graveyard.size(); }
  size_t ComponentCount() const { return m_components.size() - m_deadComponents; }

  // --- application lifecycle -------------------------------------------------------------------
  /// Tells every active component that the application was paused (true) or resumed (false).
  void Pause(bool paused);
  /// Tells every active component that the application is quitting; afterwards IsQuitting().
  void Quit();
  bool IsQuitting() const { return m_quitting; }
  bool IsPaused() const { return m_paused; }

  // --- callbacks from systems (engine only) --------------------------------------------------
  /// Delivers a trigger entry to every live component of `to`.
  void DeliverTriggerEntered(EngineKey, GameObject& to, Collider& other);
  /// Delivers the start of a contact to every live component of `to`.
  void DeliverContactBegun(EngineKey, GameObject& to, const Contact& contact);
  /// Runs `body` as hook `hook` of `component`: an exception is logged with the component and its
  /// object, and the frame goes on.
  void RunHook(EngineKey, Component& component, const char* hook, const std::function<void()>& body) {
    RunHook(component, hook, body);
  }

  RoutineScheduler& Routines() { return m_routines; }

private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend class RoutineScheduler;

  template <class T>
  static void RequireRootComponent(const GameObject& original) {
    if (original.GetComponent<T>() == nullptr)
      throw ArgumentError("\"" + original.Name() + "\" has no " + DemangledTypeName(typeid(T)) + " to instantiate");
  }
  void RunHook(Component& component, const char* hook, const std::function<void()>& body);
  GameObject* NewObject(const std::string& name);
  void RegisterComponent(Component& component);
  void OnComponentAttached(Component& component);
  void RefreshActive(GameObject& object, bool createHidden = false);
  void CollectActivation(GameObject& object, bool parentActive, std::vector<GameObject*>& changed);
  void RunActivationHooks(const std::vector<GameObject*>& changed, bool active, bool createHidden = false);
  void CreateAndEnable(Component& component);
  void EnableHooks(Component& component);
  void DisableHooks(Component& component);
  void SetComponentEnabled(Component& component, bool enabled);
  void DestroyObjectNow(GameObject& object);
  void CollectDoomed(GameObject& from, std::vector<GameObject*>& doomed);
  void DestroyComponentNow(Component& component);
  void ProcessDueDestruction();
  void ProcessPendingSceneLoads();
  Status LoadSceneNow(const std::string& name, LoadSceneMode mode);
  void SetSceneRecursive(GameObject& object, Scene* scene);
  void Collect();
  void Sweep();  // drops dead components and objects from every list and frees them
  void RunStarts();
  GameObject* CloneTree(const GameObject& original, CloneMap& map, std::vector<std::pair<const Component*, Component*>>& pairs);

  std::vector<std::unique_ptr<GameObject>> m_objects;
  std::vector<GameObject*> m_graveyard;
  bool m_componentsDied = false;
  size_t m_deadComponents = 0;               // dead but still listed in m_components
  std::vector<GameObject*> m_holdersOfDead;  // living objects listing a dead component
  std::vector<Component*> m_components;  // creation order
  std::vector<Component*> m_updates;
  std::vector<Component*> m_lateUpdates;
  std::vector<Component*> m_physicsSteps;
  std::vector<Component*> m_startQueue;
  struct PendingDestroy {
    RefBase target;
    double due;
  };
  std::vector<PendingDestroy> m_pendingDestroy;
  struct PendingLoad {
    std::string name;
    LoadSceneMode mode;
  };
  std::vector<PendingLoad> m_pendingLoads;

  std::vector<std::unique_ptr<Scene>> m_scenes;
  Scene* m_activeScene = nullptr;
  Scene* m_survivors = nullptr;
  int m_nextSceneHandle = 1;
  SceneLoader m_sceneLoader;

  std::vector<std::unique_ptr<WorldSystem>> m_systems;
  std::unordered_map<std::type_index, WorldSystem*> m_systemsByType;
  RoutineScheduler m_routines;

  double m_physicsAccumulator = 0.0;
  int m_maxPhysicsSteps = 8;
  int m_physicsStepsLastFrame = 0;
  bool m_inFrame = false;
  int m_hookDepth = 0;
  bool m_paused = false;
  bool m_quitting = false;
  bool m_tearingDown = false;
};

}  // namespace Engine

#include "platform/scene/field_refs.h"
