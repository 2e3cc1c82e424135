#pragma once
/// Fits a canvas's content to the screen's safe area (the part no notch or rounded corner covers)
/// and sets the canvas background.
///
/// On its first frame, and again whenever the canvas reports a change of screen, the rectangle of
/// the canvas's scene object is stretched over its parent and inset at the bottom and top so that
/// it covers only the safe area (each side switchable). The insets apply only when the safe area's
/// lower edge is above the screen's: a screen cut at the top alone keeps its content where it was
/// (and where the last fit put it).
/// The parent is taken to span the screen (the insets are the screen's, scaled to its height).
/// Without a background sprite the background image's object is switched off.

#include <memory>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace PlumekCore::UI {

class PlumekCanvas : public Engine::Component, public Engine::ICanvasChangedHandler {
public:
  static void DescribeFields(Engine::FieldList<PlumekCanvas>& f);

  /// Stretches the rectangle over its parent and insets it to the safe area; nothing before the
  /// first frame or without a canvas.
  void UpdateSafeArea();

  void OnFirstFrame() override;
  void OnCanvasHierarchyChanged() override { UpdateSafeArea(); }

  // Designer data.
  Engine::Ref<Engine::Canvas> m_canvas;
  Engine::Ref<Engine::Image> m_backgroundImage;
  std::shared_ptr<Engine::Sprite> m_bgSprite;
  bool m_useTopSafeArea = true;     ///< Keep the content below the safe area's top edge.
  bool m_useBottomSafeArea = true;  ///< Keep the content above the safe area's bottom edge.

  /// The rectangle of the canvas's scene object (none before the first frame).
  Engine::Ref<Engine::RectTransform> Rect() const { return m_rect; }

private:
  Engine::Ref<Engine::RectTransform> m_rect;
};

}  // namespace PlumekCore::UI
