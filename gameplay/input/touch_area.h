#pragma once
/// A user-interface element that tells gameplay code when a finger goes down on it and when that
/// finger comes up, through one static event, so the code needs no knowledge of the interface.
///
///   PlumekGameplay::TouchArea::Input.Add(this, &Shooter::TouchArea_Input);
///   void Shooter::TouchArea_Input(PlumekGameplay::TouchArea::PressType press) {
///     m_firing = press == PlumekGameplay::TouchArea::PressType::DOWN;
///   }
///
/// The element needs a raycast-target graphic to be hit. Each finger gives its own DOWN and UP;
/// the UP comes from the element that took the press, wherever the finger is lifted.

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/ui/event_system.h"

namespace PlumekGameplay {

class TouchArea : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
  /// What the finger did.
  enum class PressType : std::int32_t { DOWN = 0, UP = 1 };
  /// Receives the press type.
  using InputEvent = void(PressType press);
  /// Raised on every press and release of the element; subscribers are called in the order added.
  static inline Engine::StaticEvent<InputEvent> Input;

  /// Raises Input with `press`; nothing without subscribers.
  static void SendInputEvent(PressType press);

  /// The element was pressed: Input(DOWN). The pointer data is not used.
  void OnPointerDown(const Engine::PointerEventData& data) override;
  /// The press on the element ended: Input(UP). The pointer data is not used.
  void OnPointerUp(const Engine::PointerEventData& data) override;
};

}  // namespace PlumekGameplay
