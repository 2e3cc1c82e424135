#pragma once
/// Stacks the active children of an element from top to bottom.
///
/// Each layout pass the group sets its children's anchors and pivot to its upper-left corner and
/// writes their anchored positions (and, when it controls them, their sizes). Children keep their
/// own size where the group does not control it.

#include "platform/scene/component.h"
#include "platform/scene/enum_range.h"
#include "platform/scene/fields.h"
#include "platform/input/screen.h"

namespace Engine {

/// Where content sits inside a box; used by layout groups and text.
enum class TextAnchor {
  UPPER_LEFT = 0, UPPER_CENTER = 1, UPPER_RIGHT = 2,
  MIDDLE_LEFT = 3, MIDDLE_CENTER = 4, MIDDLE_RIGHT = 5,
  LOWER_LEFT = 6, LOWER_CENTER = 7, LOWER_RIGHT = 8,
};
/// Horizontal (0 left .. 1 right) and vertical (0 bottom .. 1 top) fraction of an anchor.
glm::vec2 AnchorFraction(TextAnchor anchor);

/// Space kept free inside an element's edges, canvas units.
struct RectOffset {
  float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
  static void DescribeFields(FieldList<RectOffset>& f);
};

class VerticalLayoutGroup : public Component {
public:
  RectOffset m_padding;
  float m_spacing = 0.0f;                          ///< Between neighbours, canvas units.
  TextAnchor m_childAlignment = TextAnchor::UPPER_LEFT;
  bool m_childControlWidth = true;                 ///< Children take the inner width.
  bool m_childControlHeight = false;               ///< Children share the inner height equally.

  static void DescribeFields(FieldList<VerticalLayoutGroup>& f);

  /// Places the active children inside `rect`, this element's rectangle (origin at its pivot).
  void Arrange(const Rect& rect);
};

}  // namespace Engine

// The values designer data may hold; a file naming another is refused as it loads.
ENGINE_ENUM(Engine::TextAnchor, UPPER_LEFT, UPPER_CENTER, UPPER_RIGHT, MIDDLE_LEFT, MIDDLE_CENTER, MIDDLE_RIGHT,
            LOWER_LEFT, LOWER_CENTER, LOWER_RIGHT)
