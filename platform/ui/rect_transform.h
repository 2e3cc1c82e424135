#pragma once
/// The rectangle of a user-interface element inside its parent's rectangle.
///
/// The element's pivot sits at its anchor reference point plus the anchored position; the anchored
/// position is the scene object's local position (x, y), so moving, animating or tweening the
/// transform moves the element relative to its anchors. The transform's local rotation (about z)
/// and scale apply about the pivot, to the element and its children.
///
///   anchors min (0, 0), max (1, 1), size delta (0, 0)  -> fills the parent
///   anchors (0.5, 0.5), size delta (200, 80)           -> 200 x 80 at the parent's centre
///
/// Rectangles are in canvas units (screen pixels divided by the canvas's scale factor), in the
/// element's own space with the origin at its pivot, y up. An object under a canvas without a
/// RectTransform of its own fills its parent's rectangle.

#include <array>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "platform/input/screen.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace Engine {

class Canvas;
class GameObject;
class Transform;

/// A 2D affine map (homogeneous 3 x 3): a point of an element's own space to screen pixels.
using Affine2D = glm::mat3;
/// `m` applied to a point.
glm::vec2 Apply(const Affine2D& m, glm::vec2 point);

/// Where an element lies: its rectangle in its own space and the map from that space to pixels.
struct UiPlacement {
  Rect rect;                 ///< Canvas units, origin at the element's pivot.
  Affine2D toScreen{1.0f};   ///< Own space to screen pixels.
};

/// The anchoring values of an element, apart from the component (objects without one use Stretch()).
struct RectLayout {
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 sizeDelta{100.0f, 100.0f};
  static RectLayout Stretch() { return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}}; }

  /// This element's rectangle (origin at its pivot) inside `parentRect`.
  Rect RectIn(const Rect& parentRect) const;
  /// The anchor reference point in the parent's space: where the pivot lies at anchored position 0.
  glm::vec2 AnchorReference(const Rect& parentRect) const;
};

class RectTransform : public Component {
public:
  glm::vec2 m_anchorMin{0.5f, 0.5f};      ///< Lower-left anchor, fraction of the parent's rectangle.
  glm::vec2 m_anchorMax{0.5f, 0.5f};      ///< Upper-right anchor.
  glm::vec2 m_pivot{0.5f, 0.5f};          ///< Fraction of the own rectangle it turns and scales about.
  glm::vec2 m_sizeDelta{100.0f, 100.0f};  ///< Size minus the anchors' span, canvas units.

  static void DescribeFields(FieldList<RectTransform>& f);

  RectLayout Layout() const { return {m_anchorMin, m_anchorMax, m_pivot, m_sizeDelta}; }

  /// The pivot's offset from the anchor reference point: the transform's local position (x, y).
  glm::vec2 AnchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 position);
  /// Lower-left corner's offset from the lower-left anchor; setting it moves that corner only.
  glm::vec2 OffsetMin() const;
  void SetOffsetMin(glm::vec2 offset);
  /// Upper-right corner's offset from the upper-right anchor; setting it moves that corner only.
  glm::vec2 OffsetMax() const;
  void SetOffsetMax(glm::vec2 offset);

  /// The rectangle now, computed from the parents up to the canvas (canvas units, origin at the
  /// pivot). Under no canvas the parent rectangle is empty, at the origin.
  Rect GetRect() const;
  /// The rectangle and its map to pixels, computed now from the parents.
  UiPlacement Placement() const;
  /// The four corners in screen pixels: lower-left, upper-left, upper-right, lower-right.
  std::array<glm::vec2, 4> ScreenCorners() const;
  /// The axis-aligned box around the corners, in screen pixels.
  Rect ScreenRect() const;
  /// The root canvas this element is drawn on, or null.
  Ref<Canvas> RootCanvas() const;
};

/// The placement of `object` inside its parent's placement `parent`: by its RectTransform, or
/// filling the parent when it has none.
UiPlacement PlaceChild(const UiPlacement& parent, const GameObject& object);
/// The corners of `rect` through `toScreen`: lower-left, upper-left, upper-right, lower-right.
std::array<glm::vec2, 4> Corners(const Rect& rect, const Affine2D& toScreen);

}  // namespace Engine
