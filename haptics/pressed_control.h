#pragma once
/// The control the primary pointer pressed in this frame, as the event system selected it.

namespace Engine {
class GameObject;
}

namespace PlumekHaptics::Haptics::detail {

/// The selected element when the primary pointer went down this frame and that element carries a
/// selectable control; null otherwise (no press, a press on empty screen or on a plain text).
/// Valid after the frame's user-interface step (from after-update hooks on).
Engine::GameObject* ControlPressedThisFrame();

}  // namespace PlumekHaptics::Haptics::detail
