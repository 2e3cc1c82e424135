#pragma once
/// Engine user-interface types as the core's pop-ups see them.

#include <string>

#include "platform/scene/component.h"

namespace PlumekCore::UI {

/// The pop-up canvas: the canvas component whose scene object holds the pop-ups as children.
// Any component serves until the toolkit's canvas type is available; only its transform is used.
using CanvasRef = Engine::Ref<Engine::Component>;

}  // namespace PlumekCore::UI

namespace PlumekCore::UI {

/// Sets the text of a text label component; false when the component is no text label.
bool SetLabelText(Engine::Component& label, const std::string& text);

}  // namespace PlumekCore::UI
