#pragma once
/// The layout pass: places every element of the root canvases, lets layout groups arrange their
/// children, and lists the graphics in drawing order for hit testing and drawing.

#include <vector>

#include "platform/scene/object.h"
#include "platform/ui/rect_transform.h"

namespace Engine {

class Graphic;
class GameObject;

/// One graphic as the pass found it.
struct UiElement {
  Ref<Graphic> graphic;
  UiPlacement placement;
  float alpha = 1.0f;           ///< Product of the canvas groups above.
  bool blocksRaycasts = true;   ///< False under a group that lets presses through.
  float pixelsPerUnit = 1.0f;   ///< The root canvas's scale factor.
  int canvasIndex = 0;          ///< Index of the root canvas in drawing order.
};

class UiLayout {
public:
  /// Lays out all root canvases now; the graphics in drawing order (first drawn first).
  static const std::vector<UiElement>& Update();
  /// The list of the last Update().
  static const std::vector<UiElement>& Elements();
  /// True when `object` is interactable as far as the canvas groups above it (and its own) allow.
  static bool GroupsAllowInteraction(const GameObject& object);
};

}  // namespace Engine
