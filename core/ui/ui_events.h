#pragma once
/// Pop-up events: each carries the number of pop-ups alive after the change.
///
///   PlumekCore::Events::UIEvents::PopUpShown.Add(this, &Hud::UIEvents_PopUpShown);

#include "platform/scene/event.h"

namespace PlumekCore::Events {

class UIEvents {
public:
  /// A pop-up was initialised; the argument is the new number of pop-ups.
  static inline Engine::StaticEvent<void(int)> PopUpShown;
  /// A pop-up was destroyed; the argument is the new number of pop-ups.
  static inline Engine::StaticEvent<void(int)> PopUpClosed;

  static void SendPopUpShownEvent(int totalActivePopUps) { PopUpShown.Raise(totalActivePopUps); }
  static void SendPopUpClosedEvent(int totalActivePopUps) { PopUpClosed.Raise(totalActivePopUps); }
};

}  // namespace PlumekCore::Events
