/*
 * Works out where user-interface elements lie on the screen. An element's rectangle comes from its
 * parent's rectangle and its anchors, while its map to pixels is the parent's map times a local
 * step of offset, rotation and scale. Placement climbs the transforms to the root canvas, then
 * calls PlaceChild level by level on the way down, and the corner and rectangle queries read that
 * result. Nothing is cached here, so each query walks the parents again and sees their current
 * values.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"

namespace Engine {

glm::vec2 Apply(const Affine2D& m, glm::vec2 point) {
  glm::vec3 p = m * glm::vec3(point, 1.0f);
  return {p.x, p.y};
}

Rect RectLayout::RectIn(const Rect& parentRect) const {
  glm::vec2 lo = parentRect.position + parentRect.size * anchorMin;
  glm::vec2 hi = parentRect.position + parentRect.size * anchorMax;
  // The size delta is added to the anchors' span: anchors 0 and 1 in a 200 wide parent with a
  // delta of -20 give 180, while equal anchors leave the delta as the whole size.
  glm::vec2 size = hi - lo + sizeDelta;
  return Rect{-size * pivot, size};
}

glm::vec2 RectLayout::AnchorReference(const Rect& parentRect) const {
  glm::vec2 lo = parentRect.position + parentRect.size * anchorMin;
  glm::vec2 hi = parentRect.position + parentRect.size * anchorMax;
  // The size delta plays no part here: between anchors lying at -100 and 100, a pivot of 0.25
  // refers to -50.
  return lo + (hi - lo) * pivot;
}

namespace {

// Offset, then rotation about z, then scale: the transform's local placement as a 2D step.
Affine2D LocalStep(glm::vec2 origin, const Transform& transform) {
  glm::vec3 offset = transform.LocalPosition();
  glm::vec3 scale = transform.LocalScale();
  float angle = glm::radians(transform.LocalEulerAngles().z);
  float c = std::cos(angle), s = std::sin(angle);
  Affine2D m(1.0f);
  // The columns are the turned and scaled x and y axes, so a point is scaled first, then rotated,
  // then moved.
  m[0] = glm::vec3(c * scale.x, s * scale.x, 0.0f);
  m[1] = glm::vec3(-s * scale.y, c * scale.y, 0.0f);
  m[2] = glm::vec3(origin + glm::vec2(offset), 1.0f);
  return m;
}

UiPlacement Place(const UiPlacement& parent, const RectLayout& layout, const Transform& transform) {
  UiPlacement p;
  p.rect = layout.RectIn(parent.rect);
  // The anchored position is the local offset, so the step's origin is the anchor reference.
  p.toScreen = parent.toScreen * LocalStep(layout.AnchorReference(parent.rect), transform);
  return p;
}

}  // namespace

UiPlacement PlaceChild(const UiPlacement& parent, const GameObject& object) {
  auto rt = object.GetComponent<RectTransform>();
  // An object without a RectTransform still has its own offset, rotation and scale applied, about
  // the centre of the parent's rectangle.
  return Place(parent, rt != nullptr ? rt->Layout() : RectLayout::Stretch(), object.GetTransform());
}

std::array<glm::vec2, 4> Corners(const Rect& rect, const Affine2D& toScreen) {
  glm::vec2 lo = rect.Min(), hi = rect.Max();
  return {Apply(toScreen, lo), Apply(toScreen, {lo.x, hi.y}), Apply(toScreen, hi), Apply(toScreen, {hi.x, lo.y})};
}

void RectTransform::DescribeFields(FieldList<RectTransform>& f) {
  f.Field("m_anchorMin", &RectTransform::m_anchorMin);
  f.Field("m_anchorMax", &RectTransform::m_anchorMax);
  f.Field("m_pivot", &RectTransform::m_pivot);
  f.Field("m_sizeDelta", &RectTransform::m_sizeDelta);
}

glm::vec2 RectTransform::AnchoredPosition() const { return glm::vec2(GetTransform().LocalPosition()); }

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
  float z = GetTransform().LocalPosition().z;
  GetTransform().SetLocalPosition({position, z});
}

glm::vec2 RectTransform::OffsetMin() const { return AnchoredPosition() - m_sizeDelta * m_pivot; }

void RectTransform::SetOffsetMin(glm::vec2 offset) {
  // The position takes the share of the change that keeps the upper-right corner still: at
  // position 0 with pivot 0.5 and size delta 100, a change of 10 gives size 90 and position 5, so
  // that corner stays at 5 + 45 = 50.
  glm::vec2 change = offset - OffsetMin();
  m_sizeDelta -= change;
  SetAnchoredPosition(AnchoredPosition() + change * (glm::vec2(1.0f) - m_pivot));
}

glm::vec2 RectTransform::OffsetMax() const {
  return AnchoredPosition() + m_sizeDelta * (glm::vec2(1.0f) - m_pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 offset) {
  glm::vec2 change = offset - OffsetMax();
  m_sizeDelta += change;
  SetAnchoredPosition(AnchoredPosition() + change * m_pivot);
}

UiPlacement RectTransform::Placement() const {
  // Walk up to the root canvas, then place each level on the way back down.
  std::vector<const GameObject*> chain;
  const GameObject* root = nullptr;
  for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent()) {
    const GameObject& object = t->Owner();
    // The canvas itself stays out of the chain because its placement comes from RootPlacement, not
    // from a parent.
    if (auto canvas = object.GetComponent<Canvas>(); canvas != nullptr && canvas->IsRootCanvas()) {
      root = &object;
      break;
    }
    chain.push_back(&object);
  }
  UiPlacement placement;
  if (root != nullptr) placement = root->GetComponent<Canvas>()->RootPlacement();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) placement = PlaceChild(placement, **it);
  return placement;
}

Rect RectTransform::GetRect() const { return Placement().rect; }

std::array<glm::vec2, 4> RectTransform::ScreenCorners() const {
  UiPlacement p = Placement();
  return Corners(p.rect, p.toScreen);
}

Rect RectTransform::ScreenRect() const {
  auto corners = ScreenCorners();
  glm::vec2 lo = corners[0], hi = corners[0];
  for (glm::vec2 c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return Rect{lo, hi - lo};
}

Ref<Canvas> RectTransform::RootCanvas() const {
  for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent())
    if (auto canvas = t->Owner().GetComponent<Canvas>(); canvas != nullptr && canvas->IsRootCanvas()) return canvas;
  return nullptr;
}

}  // namespace Engine
