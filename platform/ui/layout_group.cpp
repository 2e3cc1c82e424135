/*
 * Stacks the active direct children of a group from top to bottom in child order. Arrange first
 * settles each child's size, then uses the total height to align the stack, and finally writes
 * anchors, size and position into the children.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>

#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"

namespace Engine {

// Reads the anchor as a cell of a three by three grid, row by row from the upper left: 5 is column
// 2, row 1 and gives (1, 0.5). In y, 1 is the top.
glm::vec2 AnchorFraction(TextAnchor anchor) {
  int i = std::clamp(static_cast<int>(anchor), 0, 8);
  return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

void RectOffset::DescribeFields(FieldList<RectOffset>& f) {
  f.Field("left", &RectOffset::left);
  f.Field("right", &RectOffset::right);
  f.Field("top", &RectOffset::top);
  f.Field("bottom", &RectOffset::bottom);
}

void VerticalLayoutGroup::DescribeFields(FieldList<VerticalLayoutGroup>& f) {
  f.Field("m_padding", &VerticalLayoutGroup::m_padding);
  f.Field("m_spacing", &VerticalLayoutGroup::m_spacing);
  f.Field("m_childAlignment", &VerticalLayoutGroup::m_childAlignment);
  f.Field("m_childControlWidth", &VerticalLayoutGroup::m_childControlWidth);
  f.Field("m_childControlHeight", &VerticalLayoutGroup::m_childControlHeight);
}

void VerticalLayoutGroup::Arrange(const Rect& rect) {
  std::vector<RectTransform*> children;
  for (Transform* child : GetTransform().Children()) {
    GameObject& object = child->Owner();
    if (!object.ActiveSelf()) continue;
    if (auto rt = object.GetComponent<RectTransform>()) children.push_back(rt.Get());
  }
  // The gap count and the shared height below need at least one child.
  if (children.empty()) return;
  glm::vec2 inner{std::max(0.0f, rect.size.x - m_padding.left - m_padding.right),
                  std::max(0.0f, rect.size.y - m_padding.top - m_padding.bottom)};
  float gaps = m_spacing * static_cast<float>(children.size() - 1);
  // Three children in 300 with a spacing of 10 get 280 / 3, about 93.3 each.
  float sharedHeight = std::max(0.0f, (inner.y - gaps) / static_cast<float>(children.size()));

  // Sizes first, to know the stack's height for the vertical alignment.
  std::vector<glm::vec2> sizes;
  float total = gaps;
  for (RectTransform* rt : children) {
    glm::vec2 current = rt->GetRect().size;
    glm::vec2 size{m_childControlWidth ? inner.x : current.x, m_childControlHeight ? sharedHeight : current.y};
    sizes.push_back(size);
    total += size.y;
  }
  glm::vec2 align = AnchorFraction(m_childAlignment);
  // Offsets from the group's upper-left corner, y downward as a stack grows.
  float y = m_padding.top + (inner.y - total) * (1.0f - align.y);
  for (size_t i = 0; i < children.size(); ++i) {
    RectTransform& rt = *children[i];
    glm::vec2 size = sizes[i];
    float x = m_padding.left + (inner.x - size.x) * align.x;
    glm::vec2 pivot = rt.m_pivot;
    rt.m_anchorMin = rt.m_anchorMax = glm::vec2(0.0f, 1.0f);
    rt.m_sizeDelta = size;
    // The position is that of the pivot, with y upward, hence the minus: a 100 by 40 child at x
    // 10, y 20 with a centred pivot lands at (60, -40).
    glm::vec2 position{x + size.x * pivot.x, -(y + size.y * (1.0f - pivot.y))};
    if (rt.AnchoredPosition() != position) rt.SetAnchoredPosition(position);
    y += size.y + m_spacing;
  }
}

}  // namespace Engine
