#pragma once
/// What pop-ups take from the service facade: the pop-up canvas, the closing sound and the
/// network state.

#include "core/ui/ui_types.h"

namespace PlumekCore::UI::PopUpServices {

/// The facade's pop-up canvas; none without a core UI or canvas.
CanvasRef Canvas();
/// Plays the closing sound through the audio layer; nothing when audio is not up.
void PlayCloseSound();
/// The facade's airplane-mode answer; false without network settings.
bool IsAirplaneMode();

}  // namespace PlumekCore::UI::PopUpServices
