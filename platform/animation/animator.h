#pragma once
/// The animator component: plays the states of an animation controller on its scene object.
///
///   auto animator = object->AddComponent<Engine::Animator>();
///   animator->SetController(Engine::LoadAnimatorController("Animations/ConveyorObject").ValueOr(nullptr));
///   animator->SetTrigger("Play");                 // the transition on "Play" fires at the next advance
///   animator->Play("Convert", 0, 0.0f);           // straight to a state, from its start
///   auto info = animator->GetCurrentAnimatorStateInfo(0);
///   if (info.IsName("Convert") && info.normalizedTime >= 1.0f) { /* played to its end */ }
///
/// Enabled animators on active objects advance once a frame, in the animation phase after the
/// routines (AnimationSystem). An advance moves the playhead by dt × speed × the state's speed,
/// takes the transitions that are due, writes the clip's pose and fires the clip's events: each
/// event once per pass of the playhead over its time (a looping state fires again on every wrap;
/// a long step crossing it once fires it once). An event calls the method registered under its
/// name (MethodRegistry) on every component of this object that has one, with the event's text.
/// A disabled animator keeps its state and time and does not advance until enabled again.

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace Engine {

/// What the animator is playing on a layer. All zero when there is no controller.
struct AnimatorStateInfo {
  int shortNameHash = 0;       ///< StringToHash(state name).
  int fullPathHash = 0;        ///< StringToHash("Base Layer." + state name).
  float normalizedTime = 0.0f; ///< Passes through the state: 0 at its start, 1 at its end; keeps
                               ///< counting past 1 (looping states wrap their pose, others hold it).
  float length = 0.0f;         ///< Seconds of the state's clip (0 without clip).
  float speed = 1.0f;          ///< The state's own speed.
  bool loop = false;
  /// Whether `name` is the state's name or its full path ("Base Layer.Intro").
  bool IsName(const std::string& name) const;
};

/// The clip a layer is playing, with its blend weight (always 1: transitions are instant).
struct AnimatorClipInfo {
  std::shared_ptr<const AnimationClip> clip;
  float weight = 1.0f;
};

class Animator : public Component {
public:
  /// Default of Play's normalizedTime: keep the time when the state is already playing, else 0.
  static constexpr float KEEP_TIME = -std::numeric_limits<float>::infinity();

  /// The hash of a state or trigger name: 32-bit FNV-1a over the UTF-8 bytes (offset basis
  /// 2166136261, prime 16777619), as a signed int. Stable across runs and machines.
  static int StringToHash(const std::string& name);

  /// Designer fields: m_controller (resource path of a controller), m_speed.
  static void DescribeFields(FieldList<Animator>& f);

  /// The controller played (none: the animator does nothing).
  const std::shared_ptr<const AnimatorController>& Controller() const { return m_controller; }
  /// Sets the controller; the animator starts over in its default state with no trigger set.
  void SetController(std::shared_ptr<const AnimatorController> controller);

  /// Playback speed of the whole animator (1 normal, 0 frozen, negative backwards).
  float Speed() const { return m_speed; }
  void SetSpeed(float speed) { m_speed = speed; }

  /// Sets a trigger; it stays set until a transition consumes it or ResetTrigger. An unknown name
  /// writes an error line naming the animator and changes nothing.
  void SetTrigger(const std::string& name);
  void SetTrigger(int hash);
  void ResetTrigger(const std::string& name);
  void ResetTrigger(int hash);
  /// Whether the trigger is set (false for an unknown name).
  bool IsTriggerSet(const std::string& name) const;

  /// Switches to a state at once, at `normalizedTime` (KEEP_TIME: see above). Layer -1 or 0 (the
  /// only one); other layers throw IndexError. An unknown state writes an error line, returns
  /// false and changes nothing. Events at exactly the start time fire on the next advance.
  bool Play(const std::string& stateName, int layer = -1, float normalizedTime = KEEP_TIME);
  bool Play(int stateHash, int layer = -1, float normalizedTime = KEEP_TIME);

  /// The current state of layer 0; other layers throw IndexError.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  /// The clips of the current state of layer 0 (empty when the state has none).
  std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
  /// Whether layer 0 has a state with this short-name or full-path hash.
  bool HasState(int layer, int stateHash) const;

  /// Advances by `dt` seconds now, whether or not the animator is enabled (the frame's own advance
  /// is done by AnimationSystem). Exceptions from event methods are logged, not thrown.
  void Update(float dt);

  /// Start and stop being advanced by AnimationSystem.
  void OnEnabled() override;
  void OnDisabled() override;

private:
  // The playback belongs to the controller it was started for; a controller set by a designer
  // field (without SetController) is picked up at the next use.
  void EnsurePlayback() const;
  void Enter(int state, double time) const;
  int DueTransition() const;
  void TakeTransition(int index) const;
  double NextExitBoundary() const;
  bool MoveTo(double target);
  void FireEvent(const AnimationEvent& event);
  const AnimatorState* CurrentState() const;
  int TriggerIndex(const std::string& name, const char* operation) const;
  int TriggerIndexByHash(int hash, const char* operation) const;
  void CheckLayer(int layer, bool allowAll) const;

  std::shared_ptr<const AnimatorController> m_controller;
  float m_speed = 1.0f;

  mutable const AnimatorController* m_boundController = nullptr;
  mutable int m_state = -1;
  mutable double m_time = 0.0;        // seconds into the state, state speed applied, not wrapped
  mutable bool m_atStateStart = true; // nothing played since entering: events at m_time are due
  mutable std::vector<bool> m_triggers;
  mutable uint64_t m_playGeneration = 0;  // grows when Play or SetController changes the state
};

}  // namespace Engine
