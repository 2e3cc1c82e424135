#include "core/ui/pop_up_base.h"

#include <cmath>

#include "core/bootstrap/core_events.h"
#include "core/bootstrap/routine_runner.h"
#include "core/ui/pop_up_services.h"
#include "core/ui/ui_events.h"
#include "core/utils/process_state.h"
#include "platform/scene/time.h"

namespace PlumekCore::UI {

namespace {
int& PopupsActive() {
  static Utils::ProcessState<int> s_popupsActive;
  return s_popupsActive.Get();
}
}  // namespace

int PopUpBase::NumPopupsActive() { return PopupsActive(); }

bool PopUpBase::PlaceOnCanvas(Engine::GameObject* instance) {
  CanvasRef canvas = PopUpServices::Canvas();
  if (!canvas || instance == nullptr) return false;
  instance->GetTransform().SetParent(&canvas->GetTransform(), false);
  instance->GetTransform().SetAsLastSibling();
  return true;
}

void PopUpBase::InitialiseBase(std::function<void()> closedCallback) {
  if (m_initialised) return;  // counted once, whatever calls it
  m_initialised = true;
  m_closedcallback = std::move(closedCallback);
  int count = ++PopupsActive();
  m_uiAnimator = GetComponent<UIAnimator>();
  Events::UIEvents::SendPopUpShownEvent(count);
  Events::CoreEvents::SystemBackPressed.Add(this, &PopUpBase::HandleBackPressed);
}

void PopUpBase::Close() {
  if (m_closing || !IsAlive()) return;
  m_closing = true;
  PopUpServices::PlayCloseSound();
  if (UIAnimator* animator = m_uiAnimator.Get(); animator != nullptr && animator->HasAnimationStateWithName(ANIM_OUTRO)) {
    Engine::Ref<PopUpBase> self = this;
    bool playing = animator->PlayAnimation(ANIM_OUTRO, [self] {
      if (PopUpBase* popup = self.Get()) popup->ClosingStep();
    }, 0.0f, false);
    // An Outro that cannot play (controller off, object inactive) would leave the pop-up open.
    if (playing) {
      WatchOutro(*animator);
      return;
    }
  }
  ClosingStep();
}

void PopUpBase::WatchOutro(UIAnimator& animator) {
  // The Outro's length at the speeds it starts with; a frozen controller gets only the margin.
  float timeout = OUTRO_MARGIN_SECONDS;
  if (auto controller = animator.GetAnimator()) {
    Engine::AnimatorStateInfo info = controller->GetCurrentAnimatorStateInfo(0);
    float speed = std::fabs(controller->Speed() * info.speed);
    if (speed > 1e-3f) timeout += info.length / speed;
  }
  // On the runner: the pop-up's own routines stop when its object is deactivated, which is one of
  // the stalls this watches for.
  RoutineRunner::Instance()->Run(WatchOutroRoutine(this, timeout));
}

bool PopUpBase::OutroCanProgress() const {
  UIAnimator* animator = m_uiAnimator.Get();
  if (animator == nullptr || !animator->IsActiveAndEnabled()) return false;
  auto controller = animator->GetAnimator();
  return controller != nullptr && controller->IsActiveAndEnabled();
}

// clang 14 cannot compile a coroutine with UBSan's function check on (the fuzz build): "Cannot
// represent a difference across sections". The check guards calls through mistyped function
// pointers, which this routine does not make.
#if defined(__clang__)
#define POPUP_NO_FUNCTION_SANITIZER __attribute__((no_sanitize("function")))
#else
#define POPUP_NO_FUNCTION_SANITIZER
#endif

POPUP_NO_FUNCTION_SANITIZER
Engine::Routine PopUpBase::WatchOutroRoutine(Engine::Ref<PopUpBase> self, float timeout) {
  float elapsed = 0.0f;
  while (true) {
    co_await Engine::NextFrame{};
    PopUpBase* popup = self.Get();
    if (popup == nullptr || popup->m_closed) co_return;
    elapsed += Engine::Time::DeltaTime();
    if (elapsed <= timeout && popup->OutroCanProgress()) continue;
    popup->ClosingStep();
    co_return;
  }
}

void PopUpBase::ClosingStep() {
  if (m_closed) return;  // the Outro's end and the watch may both get here
  m_closed = true;
  if (m_closedcallback) {
    auto callback = std::move(m_closedcallback);
    m_closedcallback = nullptr;
    callback();
  }
  Engine::Destroy(&GetGameObject());
}

void PopUpBase::HandleBackPressed() {
  if (NumPopupsActive() == 1 && AllowHardBackButtonPress()) Close();
}

void PopUpBase::OnDestroyed() {
  BaseBehaviour::OnDestroyed();
  if (!m_initialised) return;
  int count = --PopupsActive();
  Events::UIEvents::SendPopUpClosedEvent(count);
  Events::CoreEvents::SystemBackPressed.Remove(this, &PopUpBase::HandleBackPressed);
}

}  // namespace PlumekCore::UI
