#pragma once
/// The base of every component: behaviour attached to a scene object, called by the engine at
/// fixed moments of its life and of each frame.
///
///   class Spinner : public Engine::Component {
///   public:
///     float m_degreesPerSecond = 90.0f;                    // designer field
///     static void DescribeFields(Engine::FieldList<Spinner>& f) {
///       f.Field("m_degreesPerSecond", &Spinner::m_degreesPerSecond);
///     }
///   protected:
///     void OnUpdate() override {
///       GetTransform().Rotate({0.0f, m_degreesPerSecond * Engine::Time::DeltaTime(), 0.0f});
///     }
///   };
///   Engine::ComponentRegistry::Register<Spinner>();   // in its library's Register...Components()
///
/// Moments, in the order an object meets them: OnCreated (once, when the object is first active in
/// the hierarchy; during instantiation, before the call returns, for every object active in the
/// original even if an earlier creation hook hid it), OnEnabled, OnFirstFrame (before
/// the first OnUpdate), then every frame OnPhysicsStep (per physics step), OnUpdate, OnLateUpdate;
/// OnDisabled when the component or its object stops being active; OnDestroyed once, last.
/// Exceptions thrown by a hook are caught at its boundary and logged with the component and object.
///
/// What a hook may do (world.h places these moments in the frame):
/// - Destroy(object) queues it for the end of the frame: its hooks, and everyone else's, still
///   run this frame; OnDestroyed runs at the end of it.
/// - DestroyImmediate(object) runs its OnDestroyed at once; from then on every handle to it reads
///   as none and none of its hooks run, later ones of this frame included.
/// - AddComponent and GameObject::Create run the new component's OnCreated and OnEnabled at once
///   (when its object is active); its OnFirstFrame and first OnUpdate come with the next frame.
/// - Keep other objects and components across frames as handles (Ref<T>) only: every lookup
///   (GetComponent, AddComponent, FindFirstActive, Instance()) answers one, and it reads as none
///   once its object is destroyed. A reference bound from one (`T& x = *ref;`) is good inside the
///   current hook only; the object's memory is freed at the end of the frame it is destroyed in.
/// - Raising an event calls its subscribers as they stood when the raise began: a handler that
///   adds or removes one changes the next raise, not this one.

#include <string>
#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/routine.h"

namespace Engine {

class GameObject;
class Transform;
class Collider;
struct Contact;
struct ComponentType;

class Component : public Object {
public:
  ~Component() override;

  GameObject& GetGameObject() const { return *m_gameObject; }
  Transform& GetTransform() const;
  const std::string& Name() const override;
  /// The registered type name ("Engine.Camera", "GameManager").
  const std::string& TypeName() const;
  const ComponentType& Type() const { return *m_type; }

  bool Enabled() const { return m_enabled; }
  /// Enables or disables; the enabled and disabled hooks run when the object is active.
  void SetEnabled(bool enabled);
  /// Enabled, created and its object active in the hierarchy: the state in which hooks run.
  bool IsActiveAndEnabled() const;
  bool IsCreated() const { return m_created; }

  /// The lookups of this component's object (game_object.h), as handles.
  template <class T> Ref<T> GetComponent() const;
  template <class T> Ref<T> GetComponentInChildren(bool includeInactive = false) const;
  template <class T> Ref<T> GetComponentInParent() const;

  /// Starts a routine; its first step runs before this returns.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Hooks: called by the engine only, at the moments listed above. Public so a component class
  // may declare its overrides wherever it likes; the engine finds which per-frame ones it has.
  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  virtual void OnFirstFrame() {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnPhysicsStep() {}
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}
  virtual void OnTriggerEntered(Collider& other) {}
  virtual void OnContactBegun(const Contact& contact) {}
  virtual void OnApplicationPaused(bool paused) {}
  virtual void OnApplicationQuitting() {}

protected:
  Component() = default;

private:
  friend class GameObject;
  friend class World;
  friend class RoutineScheduler;
  template <class T> friend struct ComponentTypeBuilder;

  GameObject* m_gameObject = nullptr;
  const ComponentType* m_type = nullptr;
  bool m_enabled = true;
  bool m_created = false;
  bool m_started = false;
  bool m_startQueued = false;
  bool m_enabledHookRan = false;  // OnEnabled ran without a matching OnDisabled
  std::vector<uint32_t> m_routines;
};

}  // namespace Engine
