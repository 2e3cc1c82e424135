#pragma once
/// The core UI holder: reaches the framework's pop-up templates and the pop-up canvas through the
/// scene's delegate, and opens the information pop-up.
///
///   coreUI.Initialise(coreUIInterface);
///   coreUI.ShowInfoPopUp([&closed] { closed = true; }, "Saved!");

#include <functional>
#include <string>

#include "core/ui/ui_types.h"
#include "core/utils/delegate_ref.h"
#include "platform/scene/game_object.h"

namespace PlumekCore::UI {

class CoreUI {
public:
  /// Supplies the framework pop-up templates and the pop-up canvas.
  class IDelegate {
  public:
    virtual ~IDelegate() = default;
    virtual Engine::Ref<Engine::GameObject> GetInfoPopUp() = 0;             ///< The information pop-up's template.
    virtual Engine::Ref<Engine::GameObject> GetForceConnectionPopUp() = 0;  ///< The force-connection pop-up's template.
    virtual CanvasRef GetCanvas() = 0;                          ///< The pop-up canvas.
  };

  /// Sets the delegate (may be null). A delegate that is a scene component reads as none once
  /// it is destroyed.
  void Initialise(Utils::DelegateRef<IDelegate> del);
  IDelegate* GetDelegate() const;

  /// Opens the information pop-up; `overrideBodyText` replaces its body text unless empty.
  /// Nothing without a delegate; throws MissingReferenceError when there is no pop-up canvas.
  void ShowInfoPopUp(std::function<void()> closedCallback, const std::string& overrideBodyText = {});
  /// The delegate's canvas; none without a delegate.
  CanvasRef GetCanvas() const;

private:
  Utils::DelegateRef<IDelegate> m_delegate;
};

}  // namespace PlumekCore::UI
