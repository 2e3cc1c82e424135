#pragma once
/// The primary pointer's position in screen widths.

#include <glm/vec2.hpp>

class InputExtension {
public:
  /// (pointer x ÷ screen width, pointer y ÷ screen width): both axes divided by the width, so one
  /// unit is one screen width either way; (0, 0) is the bottom-left corner.
  static glm::vec2 unescaledMousePosition();
};
