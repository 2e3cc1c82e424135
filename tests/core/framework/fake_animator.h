#pragma once
// An animation controller driven by the test: it plays what it is told and reports the state and
// normalized time the test sets.

#include <functional>
#include <string>

#include "core/ui/animator_control.h"
#include "platform/scene/component.h"

namespace FrameworkTest {

class FakeAnimator : public Engine::Component, public PlumekCore::UI::AnimatorControl {
public:
  int NameHash(const std::string& name) const override { return static_cast<int>(std::hash<std::string>{}(name) & 0x7fffffff); }
  bool IsEnabled() const override { return m_enabled; }
  void SetEnabled(bool enabled) override { m_enabled = enabled; }
  void Play(const std::string& stateName, int layer, float normalizedTime) override {
    Enter(stateName, normalizedTime);
    ++m_plays;
  }
  void PlayHash(int hash, int layer, float normalizedTime) override {
    m_info.shortNameHash = m_info.fullPathHash = hash;
    m_info.normalizedTime = normalizedTime;
  }
  PlumekCore::UI::AnimatorStateInfo CurrentState(int layer) const override { return m_info; }
  void SetSpeed(float speed) override { m_speed = speed; }
  void Advance(float seconds) override { m_advanced += seconds; }

  /// The controller is now in `state` at `normalizedTime` (also by its own transitions).
  void Enter(const std::string& state, float normalizedTime = 0.0f) {
    m_info.shortNameHash = m_info.fullPathHash = NameHash(state);
    m_info.normalizedTime = normalizedTime;
    m_info.clipLength = 1.0f;
  }
  void SetTime(float normalizedTime) { m_info.normalizedTime = normalizedTime; }

  PlumekCore::UI::AnimatorStateInfo m_info;
  bool m_enabled = true;
  float m_speed = 1.0f;
  float m_advanced = 0.0f;
  int m_plays = 0;
};

}  // namespace FrameworkTest
