/*
 * Passes pop-up and canvas requests on to the current delegate, asking for it at each call instead
 * of keeping a pointer, because it may be destroyed in between.
 */
#include "core/ui/core_ui.h"

#include "core/ui/pop_up_info.h"

namespace PlumekCore::UI {

void CoreUI::Initialise(Utils::DelegateRef<IDelegate> del) { m_delegate = del; }

CoreUI::IDelegate* CoreUI::GetDelegate() const { return m_delegate.Get(); }

void CoreUI::ShowInfoPopUp(std::function<void()> closedCallback, const std::string& overrideBodyText) {
  IDelegate* del = GetDelegate();
  if (del == nullptr) return;
  auto popup = PopUpBase::ShowPopup<PopUpInfo>(del->GetInfoPopUp(), std::move(closedCallback));
  if (popup == nullptr) throw Engine::MissingReferenceError("information pop-up was not opened: no pop-up canvas or no PopUpInfo");
  // The text can be set only now, as Init needs the opened instance.
  popup->Init(overrideBodyText);
}

CanvasRef CoreUI::GetCanvas() const {
  IDelegate* del = GetDelegate();
  return del != nullptr ? del->GetCanvas() : nullptr;
}

}  // namespace PlumekCore::UI
