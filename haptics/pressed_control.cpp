/*
 * Joins the frame's pointer-down state with the event system's current selection. The press test
 * comes first, since a selection left from an earlier frame would otherwise count as a new press.
 */
#include "haptics/pressed_control.h"

#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/selectable.h"

namespace PlumekHaptics::Haptics::detail {

Engine::GameObject* ControlPressedThisFrame() {
  if (!Engine::Input::PointerWentDown()) return nullptr;
  Engine::EventSystem* events = Engine::EventSystem::Current();
  if (events == nullptr) return nullptr;
  Engine::GameObject* element = events->CurrentSelected();
  if (element == nullptr || element->GetComponent<Engine::Selectable>() == nullptr) return nullptr;
  return element;
}

}  // namespace PlumekHaptics::Haptics::detail
