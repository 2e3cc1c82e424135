#pragma once
/// Plays named states of the object's animation controller, tracks which registered state is
/// playing and when it ends, calls a finishing callback once, and can correct the object's local
/// position while a state plays (offsets from where it stood, or a blend from there).
///
///   animator->AddState("Outro");
///   animator->PlayAnimation("Outro", [this] { Finish(); }, 0.0f, false);
///
/// States the controller enters by its own transitions are tracked too. The animator is the
/// designer field m_animator, or the Animator on the same object when that is empty.

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/bootstrap/base_behaviour.h"
#include "platform/animation/animator.h"
#include "platform/scene/fields.h"

namespace PlumekCore::UI {

class UIAnimator : public BaseBehaviour {
public:
  /// One registered state.
  class UIAnimState {
  public:
    std::string animationName;
    bool isPositionRelative = false;
    bool overrideFirstPosition = false;
    int animationNameHash = -1;  ///< -1 until GetAnimNameHash computes it.

    /// The animation system's hash of the name, computed once.
    int GetAnimNameHash();

    static void DescribeFields(Engine::FieldList<UIAnimState>& f) {
      f.Field("animationName", &UIAnimState::animationName);
      f.Field("isPositionRelative", &UIAnimState::isPositionRelative);
      f.Field("overrideFirstPosition", &UIAnimState::overrideFirstPosition);
    }
  };

  static void DescribeFields(Engine::FieldList<UIAnimator>& f);

  /// Requests a registered state. Returns false, and never calls `onFinished`, when the controller
  /// is missing or disabled, when `checkIsPlayingFirst` and the state plays already, when the
  /// object is inactive, or when no registered state has this name.
  bool PlayAnimation(const std::string& animationName, std::function<void()> onFinished = {}, float startTime = 0.0f,
                     bool checkIsPlayingFirst = true);
  /// Starts a state; with none, or when the controller has no such state, `onFinished` runs at once.
  void PlayAnimationInternal(UIAnimState* state, std::function<void()> onFinished, float startTime);

  UIAnimState* GetAnimStateFromAnimationName(const std::string& animationName);
  UIAnimState* GetAnimStateFromAnimationNameHash(int animationNameHash);
  bool HasAnimationStateWithName(const std::string& stateName) { return GetAnimStateFromAnimationName(stateName) != nullptr; }
  /// Appends a state (both flags false) unless one with this name is registered.
  void AddState(const std::string& name);
  /// Renames the state at `index` and forgets its hash; throws IndexError outside the list.
  void ChangeAnimaState(int index, const std::string& animationName);
  std::vector<UIAnimState>& GetAnimationList() { return m_animStates; }
  /// The active state's name, or "".
  std::string GetCurrentAnim() const;

  /// Sets the animator (null for none); a destroyed animator reads as none.
  void SetAnimator(Engine::Animator* animator) { m_animator = animator; }
  Engine::Ref<Engine::Animator> GetAnimator() const { return m_animator; }
  void SetAnimatorSpeed(float speed);
  /// Disables the controller.
  void StopAnimator();

  bool HasActiveAnimFinished() const { return m_activeAnimHasFinished; }

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

  std::vector<UIAnimState> m_animStates;
  Engine::Ref<Engine::Animator> m_animator;
  bool m_useFirstFrameHack = false;
  bool m_continueAnimationOnEnable = true;
  bool m_turnOnAnimatorOnEnable = true;

private:
  void MakeActive(UIAnimState* state);
  int ActiveHash();

  glm::vec3 m_startPosition{0.0f};
  bool m_animStarted = false;
  std::function<void()> m_animFinishedCallback;
  // Indices into m_animStates: the list may grow while a state is active.
  int m_activeUIAnimState = -1;
  int m_incomingUIAnimState = -1;
  bool m_activeAnimHasFinished = true;
  float m_currentClipTime = 0.0f;
  bool m_isOverrideFirstPosition = false;
  bool m_isRelativePosition = false;
};

}  // namespace PlumekCore::UI
