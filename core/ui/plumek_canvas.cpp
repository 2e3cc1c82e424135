#include "core/ui/plumek_canvas.h"

#include "platform/input/screen.h"
#include "platform/scene/field_refs.h"
#include "platform/scene/game_object.h"

namespace PlumekCore::UI {

void PlumekCanvas::DescribeFields(Engine::FieldList<PlumekCanvas>& f) {
  f.Field("m_canvas", &PlumekCanvas::m_canvas);
  f.Field("m_backgroundImage", &PlumekCanvas::m_backgroundImage);
  f.Field("m_bgSprite", &PlumekCanvas::m_bgSprite);
  f.Field("m_useTopSafeArea", &PlumekCanvas::m_useTopSafeArea);
  f.Field("m_useBottomSafeArea", &PlumekCanvas::m_useBottomSafeArea);
}

void PlumekCanvas::OnFirstFrame() {
  if (Engine::Canvas* canvas = m_canvas.Get()) {
    Engine::GameObject& object = canvas->GetGameObject();
    auto rect = object.GetComponent<Engine::RectTransform>();
    if (rect == nullptr) {
      // An object without one fills its parent: the new rectangle starts the same way.
      rect = object.AddComponent<Engine::RectTransform>();
      rect->m_sizeDelta = {0.0f, 0.0f};
    }
    m_rect = rect;
  }
  if (Engine::Image* background = m_backgroundImage.Get()) {
    if (m_bgSprite) background->m_sprite = m_bgSprite;
    else background->GetGameObject().SetActive(false);
  }
  UpdateSafeArea();
}

void PlumekCanvas::UpdateSafeArea() {
  Engine::RectTransform* rect = m_rect.Get();
  if (rect == nullptr) return;
  rect->m_anchorMin = {0.0f, 0.0f};
  rect->m_anchorMax = {1.0f, 1.0f};
  const Engine::Rect safe = Engine::Screen::SafeArea();
  const float screenHeight = static_cast<float>(Engine::Screen::Height());
  // The span of the stretched anchors (the parent's height), not the rectangle's own height: that
  // one shrinks with the insets, and a second fit would then inset less.
  const float height = rect->GetRect().size.y - rect->m_sizeDelta.y;
  // Only a screen cut at the bottom is fitted: with the safe area's lower edge at 0 no offset
  // changes, even when a notch cuts the top, and the last fit's offsets stay.
  if (safe.position.y <= 0.0f) return;
  if (m_useBottomSafeArea) rect->SetOffsetMin({0.0f, safe.position.y / screenHeight * height});
  if (m_useTopSafeArea) rect->SetOffsetMax({0.0f, (safe.position.y + safe.size.y) / screenHeight * height - height});
}

}  // namespace PlumekCore::UI
