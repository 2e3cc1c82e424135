#pragma once
/// Engine user-interface types as the core's pop-ups see them.

#include "platform/ui/canvas.h"

namespace PlumekCore::UI {

/// The pop-up canvas: the canvas whose scene object holds the open pop-ups as children.
using CanvasRef = Engine::Ref<Engine::Canvas>;

}  // namespace PlumekCore::UI
