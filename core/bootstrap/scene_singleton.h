#pragma once
/// The single-instance component base: one live instance per class, found or made on demand, and
/// a one-time `Init` that runs at whichever comes first, the first instance's creation or the
/// first `Instance()` read.
///
///   class GameManager : public PlumekCore::SceneSingleton<GameManager> {
///   public:
///     int m_levelCount = 0;
///
///   protected:
///     void Init() override { m_levelCount = 3; }               // one-time loading
///     void OnSingletonCreated() override { ++m_levelCount; }   // the kept instance's creation hook
///   };
///   GameManager::Instance()->m_levelCount += 1;   // throws MissingReferenceError when none
///   if (auto manager = GameManager::Instance()) manager->m_levelCount -= 1;   // none once quitting
///
/// A second component of the class is removed (the component only, at once) when it is created.
/// The instance's scene object survives scene loads once it is set up; if it is destroyed anyway,
/// the next `Instance()` finds or makes a new one without calling `Init` again.

#include <memory>

#include "core/bootstrap/base_behaviour.h"
#include "platform/scene/component_type.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reset_list.h"
#include "platform/scene/world.h"

namespace PlumekCore {

/// Whether the application has begun quitting, as seen by one singleton class.
class ApplicationQuitting {
public:
  bool quitting = false;
};

template <class T>
class SceneSingleton : public BaseBehaviour {
public:
  /// The instance: found among the active components of the loaded scenes or made on a new scene
  /// object named after T's full type name. None once the application is quitting and no
  /// instance lives, and when there is no world; `->` on none throws MissingReferenceError.
  static Engine::Ref<T> Instance();

  /// True once `Instance()` had to make the scene object itself.
  static bool IsTemporaryInstance() { return S().isTemporaryInstance; }
  static void SetTemporaryInstance(bool temporary) { S().isTemporaryInstance = temporary; }

  /// Whether the instance should outlive scene loads; informative only (false).
  virtual bool PerisistBetweenScenes() const { return false; }

  /// The creation step of the single-instance logic; derived classes use OnSingletonCreated.
  void OnCreated() final;
  /// Marks the class as quitting. Derived classes that override it call it too.
  void OnApplicationQuitting() override;

protected:
  SceneSingleton() = default;
  /// The class's one-time set-up; called exactly once per run (per test world in tests).
  virtual void Init() = 0;
  /// Runs after the creation step when this component is the instance kept (after Init when it
  /// ran here); never for a second component, which is removed.
  virtual void OnSingletonCreated() {}

private:
  struct StaticState {
    Engine::Ref<T> instance;
    bool isInitialized = false;
    std::unique_ptr<ApplicationQuitting> isQuitting;
    bool isTemporaryInstance = false;
  };
  static StaticState& S();
  static void SetUp(T& instance);
};

// --- templates ---------------------------------------------------------------------------------

template <class T>
typename SceneSingleton<T>::StaticState& SceneSingleton<T>::S() {
  static StaticState s_state = [] {
    Engine::ResetList::Add([] { s_state = StaticState{nullptr, false, std::make_unique<ApplicationQuitting>(), false}; });
    return StaticState{nullptr, false, std::make_unique<ApplicationQuitting>(), false};
  }();
  return s_state;
}

template <class T>
void SceneSingleton<T>::SetUp(T& instance) {
  StaticState& s = S();
  if (s.isInitialized) return;
  instance.GetGameObject().MarkSurviveSceneLoad();
  s.isInitialized = true;
  static_cast<SceneSingleton<T>&>(instance).Init();
}

template <class T>
Engine::Ref<T> SceneSingleton<T>::Instance() {
  StaticState& s = S();
  if (s.instance) return s.instance;
  Engine::World* world = Engine::World::CurrentOrNull();
  // The world's own quit flag covers classes that had no live component to hear the quit.
  if (s.isQuitting->quitting || world == nullptr || world->IsQuitting()) return nullptr;
  Engine::Ref<T> found = world->FindFirstActive<T>();
  if (!found) {
    s.isTemporaryInstance = true;
    auto object = Engine::GameObject::Create(Engine::DemangledTypeName(typeid(T)));
    found = object->AddComponent<T>();  // its creation step runs here and sets it up
  }
  s.instance = found;
  SetUp(*found);
  return s.instance;
}

template <class T>
void SceneSingleton<T>::OnCreated() {
  StaticState& s = S();
  T* self = static_cast<T*>(this);
  if (!s.instance) {
    s.instance = self;
  } else if (s.instance.Get() != self) {
    Engine::DestroyImmediate(this);
    return;
  }
  SetUp(*s.instance);
  OnSingletonCreated();
}

template <class T>
void SceneSingleton<T>::OnApplicationQuitting() {
  S().isQuitting->quitting = true;
}

}  // namespace PlumekCore
