#include "core/ui/pop_up_base.h"

#include "core/bootstrap/core_events.h"
#include "core/ui/pop_up_services.h"
#include "core/ui/ui_events.h"
#include "platform/scene/reset_list.h"

namespace PlumekCore::UI {

namespace {
int& PopupsActive() {
  static int s_popupsActive = 0;
  static const bool s_registered = [] {
    Engine::ResetList::Add([] { s_popupsActive = 0; });
    return true;
  }();
  (void)s_registered;
  return s_popupsActive;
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
    if (playing) return;
  }
  ClosingStep();
}

void PopUpBase::ClosingStep() {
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
