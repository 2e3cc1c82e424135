#pragma once
/// An animation controller asset: named states that play clips, trigger parameters and the
/// transitions between states. One controller is shared by every animator that uses it; the
/// playing state, its time and the set triggers live in the Animator.
///
/// File form (resource path "Animations/ConveyorObject" is assets/Animations/ConveyorObject.json):
///   {"defaultState": "Idle",
///    "triggers": ["Play"],
///    "states": [{"name": "Idle", "clip": "Animations/ConveyorIdle", "loop": true},
///               {"name": "Convert", "clip": {"length": 1, "events": [...]}, "speed": 1.5}],
///    "transitions": [{"from": "Idle", "to": "Convert", "trigger": "Play"},
///                    {"from": "Any State", "to": "Idle", "trigger": "Reset"},
///                    {"from": "Convert", "to": "Idle", "exitTime": 1}]}
/// A state's clip is a resource path or an inline clip; "loop" (default: the clip's own flag) and
/// "speed" (default 1) are optional. The default state is the first when none is named.
/// A transition fires when its trigger is set (the trigger is then consumed) and, when it has an
/// exit time, once the state's normalized time has reached it; it needs at least one of the two.
/// Transitions are instant. Those from "Any State" are checked first, then the state's own, in
/// file order.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/animation/animation_assets.h"
#include "platform/animation/animation_clip.h"
#include "platform/scene/fields.h"

namespace Engine {

/// One state: a name and the clip it plays.
struct AnimatorState {
  std::string name;                           ///< Unique within the controller.
  std::shared_ptr<const AnimationClip> clip;  ///< May be none: the state then only passes time.
  float speed = 1.0f;                         ///< Multiplies the animator's speed in this state.
  std::optional<bool> loop;                   ///< None: the clip's own loop flag.
  int shortNameHash = 0;                      ///< StringToHash(name).
  int fullPathHash = 0;                       ///< StringToHash("Base Layer." + name).

  bool Loops() const { return loop.value_or(clip != nullptr && clip->Loop()); }
  /// The clip's length in seconds (0 without clip).
  float Length() const { return clip != nullptr ? clip->Length() : 0.0f; }
  /// Seconds that normalized time 1 stands for: the clip's length, or 1 for a state without one.
  float Duration() const { return Length() > 0.0f ? Length() : 1.0f; }
};

/// How a transition is written when building a controller in code.
struct TransitionSettings {
  std::string from;        ///< State name, or AnimatorController::ANY_STATE.
  std::string to;          ///< State name.
  std::string trigger;     ///< Empty: no trigger condition.
  float exitTime = -1.0f;  ///< Normalized time; negative: no exit time.
};

/// A transition as the animator checks it: indices into the controller's states and triggers.
struct AnimatorTransition {
  int from = -1;             ///< State index; -1 for any state.
  int to = 0;
  int trigger = -1;          ///< Trigger index, -1 when none.
  std::optional<float> exitTime;  ///< Normalized time the state must have reached; none: any time.
};

class AnimatorController {
public:
  /// The name of the source that stands for every state.
  static constexpr const char* ANY_STATE = "Any State";
  /// Prefix of full state paths: the controller has one layer.
  static constexpr const char* LAYER_NAME = "Base Layer";

  /// Adds a state and returns its index; throws KeyError for a duplicate or reserved name.
  int AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f,
               std::optional<bool> loop = std::nullopt);
  /// Adds a trigger parameter (once per name) and returns its index.
  int AddTrigger(const std::string& name);
  /// Adds a transition; throws KeyError for an unknown state or trigger, ArgumentError for one
  /// without trigger and exit time.
  void AddTransition(const TransitionSettings& settings);
  /// Names the state played first; throws KeyError for an unknown name.
  void SetDefaultState(const std::string& name);

  /// States, triggers and transitions in the order they were added.
  const std::vector<AnimatorState>& States() const { return m_states; }
  const std::vector<std::string>& Triggers() const { return m_triggers; }
  const std::vector<AnimatorTransition>& Transitions() const { return m_transitions; }
  /// Index of the default state; -1 when there are no states.
  int DefaultState() const { return m_states.empty() ? -1 : m_default; }

  /// The state whose name is `name`, or -1.
  int FindState(const std::string& name) const;
  /// The state whose short-name or full-path hash is `hash`, or -1.
  int FindStateByHash(int hash) const;
  /// The trigger called `name`, or -1.
  int FindTrigger(const std::string& name) const;
  /// The trigger whose name hashes to `hash`, or -1.
  int FindTriggerByHash(int hash) const;

private:
  std::vector<AnimatorState> m_states;
  std::vector<std::string> m_triggers;
  std::vector<AnimatorTransition> m_transitions;
  int m_default = 0;
};

/// Reads a controller from its file form; clips named by path load through the cache. `where`
/// (the file) leads every error message, followed by the path of the field at fault.
Result<std::shared_ptr<AnimatorController>> ParseAnimatorController(const nlohmann::json& value, const std::string& where);
/// Loads (once, then from the cache) the controller at a resource path under the asset root.
Result<std::shared_ptr<const AnimatorController>> LoadAnimatorController(const std::string& resourcePath);

/// Controllers as designer fields (std::shared_ptr<const AnimatorController>): a resource path.
template <>
struct AssetTraits<const AnimatorController> {
  static Result<std::shared_ptr<const AnimatorController>> Load(const std::string& path);
};

}  // namespace Engine
