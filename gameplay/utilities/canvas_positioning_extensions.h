#pragma once
/// Conversions from viewport, screen and world points to a canvas's own coordinates (origin at
/// the canvas centre, canvas units), for placing interface elements over the 3D scene.
///
///   glm::vec3 p = CanvasPositioningExtensions::WorldToCanvasPosition(*canvas, coin.Position());

#include <glm/vec3.hpp>

namespace Engine {
class Camera;
class Canvas;
}  // namespace Engine

class CanvasPositioningExtensions {
public:
  /// (viewportPosition - (0.5, 0.5, 0)) times (canvas width, canvas height, 0), the size being
  /// that of the canvas's rectangle (for a root canvas: the screen in canvas units).
  static glm::vec3 ViewportToCanvasPosition(const Engine::Canvas& canvas, glm::vec3 viewportPosition);
  /// The canvas position of a screen point in pixels (bottom-left origin).
  static glm::vec3 ScreenToCanvasPosition(const Engine::Canvas& canvas, glm::vec3 screenPosition);
  /// The canvas position of a world point as `camera` (none: the main camera) sees it.
  static glm::vec3 WorldToCanvasPosition(const Engine::Canvas& canvas, glm::vec3 worldPosition,
                                         const Engine::Camera* camera = nullptr);
  /// The main camera's world point for a random viewport point, with z replaced by zPos.
  static glm::vec3 GetRandomVisableWorldPoint(float zPos);
};
