#pragma once
/// Canvases: the roots of user-interface trees, drawn over the scene in screen space.
///
///   auto root = Engine::GameObject::Create("Canvas");
///   root->AddComponent<Engine::Canvas>();
///   auto scaler = root->AddComponent<Engine::CanvasScaler>();   // 720 x 1280 reference
///   scaler->m_matchWidthOrHeight = 1.0f;                         // follow the height
///
/// A canvas with no canvas above it is a root canvas: its rectangle is the screen divided by its
/// scale factor, centred on the screen. Root canvases draw in ascending sort order (ties in the
/// order they were enabled); a canvas under another canvas is an ordinary element of it.

#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/screen.h"
#include "platform/scene/component.h"
#include "platform/scene/enum_range.h"
#include "platform/scene/fields.h"
#include "platform/ui/rect_transform.h"

namespace Engine {

class Canvas : public Component {
public:
  int m_sortingOrder = 0;  ///< Root canvases with a higher order draw later (on top) and are hit first.

  static void DescribeFields(FieldList<Canvas>& f);

  /// True when no ancestor carries a canvas.
  bool IsRootCanvas() const;
  /// Screen pixels per canvas unit: the scaler's factor on this object, else 1.
  float ScaleFactor() const;
  /// The root placement: the screen divided by the scale factor, centred, origin at the centre.
  UiPlacement RootPlacement() const;
  /// Root canvases that are enabled and active, in drawing order (sort order, then enabling order).
  static std::vector<Canvas*> RootCanvases();

  void OnEnabled() override;
  void OnDisabled() override;

private:
  friend class UiLayout;
  uint64_t m_enableSerial = 0;
  // What the canvas last measured against, to tell its elements when the screen changed.
  glm::ivec2 m_lastScreen{0, 0};
  Rect m_lastSafeArea;
  float m_lastScale = 0.0f;
};

/// Sets the scale factor of the canvas on the same object from the screen size.
class CanvasScaler : public Component {
public:
  enum class ScaleMode { CONSTANT_PIXEL_SIZE = 0, SCALE_WITH_SCREEN_SIZE = 1 };
  enum class MatchMode { MATCH_WIDTH_OR_HEIGHT = 0, EXPAND = 1, SHRINK = 2 };

  ScaleMode m_uiScaleMode = ScaleMode::SCALE_WITH_SCREEN_SIZE;
  float m_scaleFactor = 1.0f;                          ///< Constant-pixel-size factor.
  glm::vec2 m_referenceResolution{720.0f, 1280.0f};    ///< Canvas units the layout was made for.
  MatchMode m_screenMatchMode = MatchMode::MATCH_WIDTH_OR_HEIGHT;
  float m_matchWidthOrHeight = 0.0f;                   ///< 0 follows the width, 1 the height, between blends.

  static void DescribeFields(FieldList<CanvasScaler>& f);

  /// Pixels per canvas unit on a screen of `screenSize` pixels. Width and height blend in log
  /// space, so a match of 0.5 on a screen twice as wide and equally high scales by sqrt(2).
  /// A zero or negative reference size gives 1.
  float ScaleFactorFor(glm::vec2 screenSize) const;
  /// The reference resolution, read by the screen stack.
  glm::vec2 ReferenceResolution() const { return m_referenceResolution; }
};

/// Fades and gates a whole subtree: alpha multiplies every graphic below; without interactable the
/// controls below do not respond; without blocks-raycasts the graphics below are not hit.
class CanvasGroup : public Component {
public:
  float m_alpha = 1.0f;
  bool m_interactable = true;
  bool m_blocksRaycasts = true;
  bool m_ignoreParentGroups = false;  ///< Groups above this one have no effect below it.

  static void DescribeFields(FieldList<CanvasGroup>& f);
};

/// Notified when the screen a root canvas measures against changes size, safe area or scale
/// (components of objects under the canvas; used to refit safe-area panels).
class ICanvasChangedHandler {
public:
  virtual ~ICanvasChangedHandler() = default;
  virtual void OnCanvasHierarchyChanged() = 0;
};

}  // namespace Engine

// The values designer data may hold; a file naming another is refused as it loads.
ENGINE_ENUM(Engine::CanvasScaler::ScaleMode, CONSTANT_PIXEL_SIZE, SCALE_WITH_SCREEN_SIZE)
ENGINE_ENUM(Engine::CanvasScaler::MatchMode, MATCH_WIDTH_OR_HEIGHT, EXPAND, SHRINK)
