#pragma once
/// The animation controller as the UI animator drives it: play a state by name or hash from a
/// normalized time, read the current state of a layer, switch it on and off, set its speed and
/// advance it by hand. A scene component that implements this interface is found on the UI
/// animator's object when its controller field is empty.

#include <string>

namespace PlumekCore::UI {

/// The current state of a controller layer.
struct AnimatorStateInfo {
  int shortNameHash = 0;
  int fullPathHash = 0;
  float normalizedTime = 0.0f;  ///< 0 at the start of the state, 1 at its end (more when looping).
  float clipLength = 0.0f;      ///< Seconds of the layer's first current clip; 0 when there is none.
};

class AnimatorControl {
public:
  virtual ~AnimatorControl() = default;
  /// The controller's hash of a state name (the same for every controller).
  virtual int NameHash(const std::string& name) const = 0;
  virtual bool IsEnabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual void Play(const std::string& stateName, int layer, float normalizedTime) = 0;
  virtual void PlayHash(int stateNameHash, int layer, float normalizedTime) = 0;
  virtual AnimatorStateInfo CurrentState(int layer) const = 0;
  virtual void SetSpeed(float speed) = 0;
  /// Advances the controller by `seconds` now.
  virtual void Advance(float seconds) = 0;
};

}  // namespace PlumekCore::UI
