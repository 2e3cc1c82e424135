/*
 * Funnels both pointer handlers into one static event, so a subscriber hears every TouchArea and
 * is not told which one raised it.
 */
#include "gameplay/input/touch_area.h"

namespace PlumekGameplay {

void TouchArea::SendInputEvent(PressType press) { Input.Raise(press); }

void TouchArea::OnPointerDown(const Engine::PointerEventData&) { SendInputEvent(PressType::DOWN); }

void TouchArea::OnPointerUp(const Engine::PointerEventData&) { SendInputEvent(PressType::UP); }

}  // namespace PlumekGameplay
