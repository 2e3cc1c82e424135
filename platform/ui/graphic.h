#pragma once
/// Drawn user-interface elements: the Graphic base (colour, hit testing) and Image.
///
/// A graphic fills its RectTransform's rectangle. Later siblings draw over earlier ones, children
/// over their parent; the topmost graphic under the pointer with the raycast-target flag is hit
/// (a graphic of alpha 0 is still hit: an invisible press area is a clear image).

#include <memory>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/enum_range.h"
#include "platform/scene/fields.h"
#include "platform/input/screen.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/rect_transform.h"

namespace Engine {

/// A picture: a texture and the part of it used (uv rectangle, lower-left corner and size).
struct Sprite {
  std::shared_ptr<Texture> texture;
  Rect uv{{0.0f, 0.0f}, {1.0f, 1.0f}};
  /// Sets the folder sprite paths are resolved in ("Sprites/Coin" -> "<folder>/Sprites/Coin.png").
  static void SetResourceFolder(const std::string& folder);
  /// Loads a PNG sprite by resource path; the failure names the file.
  static Result<std::shared_ptr<Sprite>> Load(const std::string& path);
};

template <>
struct AssetTraits<Sprite> {
  static Result<std::shared_ptr<Sprite>> Load(const std::string& path) { return Sprite::Load(path); }
};

class Graphic : public Component {
public:
  Color m_color;               ///< Multiplies the texture (or is the colour of a plain rectangle).
  bool m_raycastTarget = true; ///< Whether presses can hit this graphic.

  static void DescribeFields(FieldList<Graphic>& f);

  /// Adds this graphic's triangles for its rectangle `rect` (own space, canvas units).
  /// `pixelsPerUnit` is the canvas scale factor (text rasterises at its pixel size).
  virtual void BuildGeometry(UiDrawList& list, const UiPlacement& placement, glm::vec4 tint, float pixelsPerUnit) = 0;
  /// Called by every layout pass with the graphic's placement, drawn or not (text checks its fit).
  virtual void OnLaidOut(const UiPlacement& placement, float pixelsPerUnit) {
    (void)placement;
    (void)pixelsPerUnit;
  }
};

/// A rectangle of colour or of a sprite, optionally only partly filled.
class Image : public Graphic {
public:
  enum class Type { SIMPLE = 0, FILLED = 1 };
  enum class FillMethod { HORIZONTAL = 0, VERTICAL = 1, RADIAL_360 = 4 };
  /// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  /// Radial 360: 0 bottom, 1 right, 2 top, 3 left.
  int m_fillOrigin = 0;
  std::shared_ptr<Sprite> m_sprite;  ///< None: a plain rectangle of m_color.
  Type m_type = Type::SIMPLE;
  FillMethod m_fillMethod = FillMethod::RADIAL_360;
  float m_fillAmount = 1.0f;         ///< 0..1 of the shape shown when filled; clamped when drawn.
  bool m_fillClockwise = true;       ///< Radial fills turn clockwise from the origin.

  static void DescribeFields(FieldList<Image>& f);

  float FillAmount() const { return m_fillAmount; }
  /// Sets the fill amount, clamped to 0..1 (values outside come from callers as they are).
  void SetFillAmount(float amount);

  void BuildGeometry(UiDrawList& list, const UiPlacement& placement, glm::vec4 tint, float pixelsPerUnit) override;
};

}  // namespace Engine

// The values designer data may hold; a file naming another is refused as it loads.
ENGINE_ENUM(Engine::Image::Type, SIMPLE, FILLED)
ENGINE_ENUM(Engine::Image::FillMethod, HORIZONTAL, VERTICAL, RADIAL_360)
