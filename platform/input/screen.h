#pragma once
/// The screen the game draws to: size in pixels and the safe area (the part not covered by
/// notches or rounded corners). The application sets them from the window (or the headless size);
/// the canvases and the cameras read them.

#include <glm/vec2.hpp>

namespace Engine {

/// An axis-aligned rectangle: lower-left corner `position`, extent `size`.
struct Rect {
  glm::vec2 position{0.0f};
  glm::vec2 size{0.0f};
  glm::vec2 Min() const { return position; }
  glm::vec2 Max() const { return position + size; }
  glm::vec2 Center() const { return position + size * 0.5f; }
  /// True when `point` lies inside; the lower and left edges count as inside, the others do not.
  bool Contains(glm::vec2 point) const {
    return point.x >= position.x && point.y >= position.y && point.x < position.x + size.x &&
           point.y < position.y + size.y;
  }
  bool operator==(const Rect&) const = default;
};

class Screen {
public:
  static int Width();   ///< Pixels; 720 until set.
  static int Height();  ///< Pixels; 1280 until set.
  /// Sets the size; values below 1 become 1. The safe area follows the full screen unless it was set.
  static void SetSize(int width, int height);
  /// Safe area in pixels, bottom-left origin; the whole screen unless set.
  static Rect SafeArea();
  static void SetSafeArea(Rect area);
  /// Back to 720 x 1280 with a full safe area (registered with the reset list).
  static void Reset();
};

}  // namespace Engine
