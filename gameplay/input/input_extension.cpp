/*
 * Divides both pointer axes by the screen width, so a 1000 by 2000 screen spans 0 to 2 vertically.
 */
#include "gameplay/input/input_extension.h"

#include "platform/input/input.h"
#include "platform/input/screen.h"

glm::vec2 InputExtension::unescaledMousePosition() {
  const float width = static_cast<float>(Engine::Screen::Width());
  return Engine::Input::PointerPosition() / width;
}
