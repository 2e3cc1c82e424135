/*
 * Drives one layer of an animation controller and follows which registered state it is in. A
 * request is first only "incoming": OnUpdate makes it active once the controller reports that
 * state, and from then on watches for its end and fires the finishing callback. OnLateUpdate then
 * corrects the local position, using the start position saved at the request and the clip time
 * read in OnUpdate. States are remembered as indices into m_animStates, so removing or reordering
 * entries would make them point at the wrong state.
 */
#include "core/ui/ui_animator.h"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/scene/errors.h"
#include "platform/scene/field_refs.h"
#include "platform/scene/game_object.h"

namespace PlumekCore::UI {

namespace {
constexpr int LAYER = 0;
constexpr float FIRST_FRAME_ADVANCE = 0.02f;
}  // namespace

// The hash is cached, so code that writes animationName directly must also reset the hash to -1,
// as ChangeAnimaState does; otherwise lookups by hash keep matching the old name.
int UIAnimator::UIAnimState::GetAnimNameHash() {
  if (animationNameHash == -1) animationNameHash = Engine::Animator::StringToHash(animationName);
  return animationNameHash;
}

void UIAnimator::DescribeFields(Engine::FieldList<UIAnimator>& f) {
  f.Field("m_animStates", &UIAnimator::m_animStates);
  f.Field("m_animator", &UIAnimator::m_animator);
  f.Field("m_useFirstFrameHack", &UIAnimator::m_useFirstFrameHack);
  f.Field("m_continueAnimationOnEnable", &UIAnimator::m_continueAnimationOnEnable);
  f.Field("m_turnOnAnimatorOnEnable", &UIAnimator::m_turnOnAnimatorOnEnable);
}

void UIAnimator::OnCreated() {
  if (!m_animator) m_animator = GetComponent<Engine::Animator>();
}

void UIAnimator::OnFirstFrame() {
  if (auto animator = GetAnimator(); animator != nullptr && m_useFirstFrameHack)
    animator->Update(FIRST_FRAME_ADVANCE);
}

void UIAnimator::OnEnabled() {
  auto animator = GetAnimator();
  if (animator == nullptr) return;
  animator->SetEnabled(m_turnOnAnimatorOnEnable);
  // Resumes at the normalized time last read in OnUpdate: a state disabled at 0.4 continues from
  // 0.4 instead of from its beginning.
  if (m_activeUIAnimState >= 0 && m_continueAnimationOnEnable)
    animator->Play(m_animStates[m_activeUIAnimState].GetAnimNameHash(), LAYER, m_currentClipTime);
}

void UIAnimator::OnDisabled() {
  if (auto animator = GetAnimator()) animator->SetEnabled(false);
}

UIAnimator::UIAnimState* UIAnimator::GetAnimStateFromAnimationName(const std::string& animationName) {
  for (UIAnimState& state : m_animStates)
    if (state.animationName == animationName) return &state;
  return nullptr;
}

UIAnimator::UIAnimState* UIAnimator::GetAnimStateFromAnimationNameHash(int animationNameHash) {
  for (UIAnimState& state : m_animStates)
    if (state.GetAnimNameHash() == animationNameHash) return &state;
  return nullptr;
}

void UIAnimator::AddState(const std::string& name) {
  if (HasAnimationStateWithName(name)) return;
  m_animStates.push_back(UIAnimState{name, false, false, -1});
}

void UIAnimator::ChangeAnimaState(int index, const std::string& animationName) {
  if (index < 0 || index >= static_cast<int>(m_animStates.size()))
    throw Engine::IndexError("animation state " + std::to_string(index) + " of " +
                             std::to_string(m_animStates.size()));
  m_animStates[index].animationName = animationName;
  m_animStates[index].animationNameHash = -1;
}

std::string UIAnimator::GetCurrentAnim() const {
  return m_activeUIAnimState >= 0 ? m_animStates[m_activeUIAnimState].animationName : std::string();
}

void UIAnimator::SetAnimatorSpeed(float speed) {
  if (auto animator = GetAnimator()) animator->SetSpeed(speed);
}

void UIAnimator::StopAnimator() {
  if (auto animator = GetAnimator()) animator->SetEnabled(false);
}

// All refusals come before any field changes, so a call that returns false leaves the running
// state and its pending callback as they were.
bool UIAnimator::PlayAnimation(const std::string& animationName, std::function<void()> onFinished, float startTime,
                               bool checkIsPlayingFirst) {
  auto animator = GetAnimator();
  if (animator == nullptr || !animator->Enabled()) return false;
  if (checkIsPlayingFirst) {
    Engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(LAYER);
    int hash = Engine::Animator::StringToHash(animationName);
    // Either hash may match, so a name given with its full path is recognised as well as a short
    // one.
    if (info.shortNameHash == hash || info.fullPathHash == hash) return false;
  }
  if (!GetGameObject().ActiveInHierarchy()) return false;
  UIAnimState* state = GetAnimStateFromAnimationName(animationName);
  if (state == nullptr) return false;
  PlayAnimationInternal(state, std::move(onFinished), startTime);
  return true;
}

void UIAnimator::PlayAnimationInternal(UIAnimState* state, std::function<void()> onFinished, float startTime) {
  auto animator = GetAnimator();
  if (state == nullptr || animator == nullptr) {
    if (onFinished) onFinished();
    return;
  }
  // The pointer must point into m_animStates, since the index is its distance from the first
  // element: the third entry gives 2.
  m_incomingUIAnimState = static_cast<int>(state - m_animStates.data());
  // A callback still pending from an earlier request is replaced here and does not run.
  m_animFinishedCallback = std::move(onFinished);
  m_startPosition = GetTransform().LocalPosition();
  m_isRelativePosition = state->isPositionRelative;
  m_isOverrideFirstPosition = state->overrideFirstPosition;
  m_currentClipTime = 0.0f;
  m_animStarted = false;
  if (!animator->Play(state->animationName, LAYER, startTime)) {
    // The controller has no such state (it said so in the log): waiting for it would wait forever,
    // and a closing pop-up would never close.
    m_incomingUIAnimState = -1;
    if (auto callback = std::move(m_animFinishedCallback)) {
      m_animFinishedCallback = nullptr;
      callback();
    }
  }
}

int UIAnimator::ActiveHash() {
  return m_activeUIAnimState < 0 ? -1 : m_animStates[m_activeUIAnimState].GetAnimNameHash();
}

void UIAnimator::MakeActive(UIAnimState* state) {
  m_activeUIAnimState = static_cast<int>(state - m_animStates.data());
  m_isRelativePosition = state->isPositionRelative;
  m_isOverrideFirstPosition = state->overrideFirstPosition;
  m_activeAnimHasFinished = false;
  m_animStarted = true;
}

// Reads the controller once per frame, then either waits for the incoming state or tests the
// active one for its end.
void UIAnimator::OnUpdate() {
  auto animator = GetAnimator();
  if (animator == nullptr) return;
  Engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(LAYER);
  m_currentClipTime = info.normalizedTime;
  if (m_incomingUIAnimState >= 0) {
    UIAnimState& incoming = m_animStates[m_incomingUIAnimState];
    if (info.shortNameHash == incoming.GetAnimNameHash()) {
      m_incomingUIAnimState = -1;
      MakeActive(&incoming);
    }
    // Skips the end test while a request is pending. The new callback is already stored, so
    // testing the old state here could fire it before the new state has begun.
    return;
  }
  if (!m_activeAnimHasFinished) {
    // Leaving the state counts as its end too: if a transition cuts a clip off at normalized time
    // 0.6, the callback still runs.
    if (info.length == 0.0f || info.shortNameHash != ActiveHash() || info.normalizedTime >= 1.0f) {
      m_activeAnimHasFinished = true;
      if (m_animFinishedCallback) {
        // Moved out and cleared before the call because the callback may start another animation;
        // clearing afterwards would erase the callback that one has just stored.
        auto callback = std::move(m_animFinishedCallback);
        m_animFinishedCallback = nullptr;
        callback();
      }
    }
  }
  // Picks up states the controller entered by itself. An unregistered state leaves the active
  // index unchanged, and the finished flag keeps the callback from running again.
  if (info.shortNameHash != ActiveHash())
    if (UIAnimState* entered = GetAnimStateFromAnimationNameHash(info.shortNameHash)) MakeActive(entered);
}

void UIAnimator::OnLateUpdate() {
  if (m_isRelativePosition) {
    // Relies on the clip having written the position anew this frame, or the offset would add up:
    // a start x of 100 and a clip x of 10 give 110.
    GetTransform().SetLocalPosition(GetTransform().LocalPosition() + m_startPosition);
  } else if (m_isOverrideFirstPosition) {
    // Until the requested state is entered, m_currentClipTime still belongs to the previous state,
    // so the blend is held at the start position.
    float t = m_animStarted ? m_currentClipTime : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    glm::vec3 position = GetTransform().LocalPosition();
    // Moves from the start position at t = 0 to the clip's own at t = 1. With start x 100, clip x
    // 20 and t = 0.25, the remaining offset is 60 and x becomes 80.
    GetTransform().SetLocalPosition(position + glm::mix(m_startPosition - position, glm::vec3(0.0f), t));
  }
}

}  // namespace PlumekCore::UI
