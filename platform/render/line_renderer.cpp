/*
 * Holds a line's points and style and turns them into one SubmitLine call. Submit copies the
 * points into the caller's buffer, moves them to world space if needed and samples the width
 * curve, leaving the component unchanged. The enable and disable hooks keep a shared list of raw
 * pointers, which the destructor also clears of this object.
 */
#include "platform/render/line_renderer.h"

#include "platform/render/render_assets.h"
#include "platform/scene/assert.h"
#include "platform/scene/errors.h"
#include "platform/scene/transform.h"

#include <algorithm>

namespace Engine {
namespace {

std::vector<LineRenderer*> s_enabled;  // emptied as components go; nothing to reset

}  // namespace

void LineRenderer::DescribeFields(FieldList<LineRenderer>& f) {
  f.Field("m_positions", &LineRenderer::m_positions);
  f.Field("m_useWorldSpace", &LineRenderer::m_useWorldSpace);
  f.Field("m_loop", &LineRenderer::m_loop);
  f.Field("m_startWidth", &LineRenderer::m_startWidth);
  f.Field("m_endWidth", &LineRenderer::m_endWidth);
  f.Field("m_startColor", &LineRenderer::m_startColor);
  f.Field("m_endColor", &LineRenderer::m_endColor);
  f.Field("m_material", &LineRenderer::m_material);
}

// Covers an object destroyed without either hook having run; erasing a pointer that is not listed
// does nothing.
LineRenderer::~LineRenderer() { std::erase(s_enabled, this); }

void LineRenderer::SetPositionCount(int count) {
  if (!ENGINE_ASSERT(count >= 0, "line position count " + std::to_string(count))) return;
  m_positions.resize(static_cast<size_t>(count));
}

glm::vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) {
    throw IndexError("line position " + std::to_string(index) + " of " + std::to_string(PositionCount()));
  }
  return m_positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
  if (index < 0 || index >= PositionCount()) {
    throw IndexError("line position " + std::to_string(index) + " of " + std::to_string(PositionCount()));
  }
  m_positions[static_cast<size_t>(index)] = position;
}

// Both buffers are overwritten, so one pair can serve many lines without new allocations. A line
// of fewer than two points returns before touching them and queues nothing.
void LineRenderer::Submit(Renderer& renderer, std::vector<glm::vec3>& points, std::vector<float>& widths) const {
  if (m_positions.size() < 2) return;
  points.assign(m_positions.begin(), m_positions.end());
  if (!m_useWorldSpace) {
    const glm::mat4& m = GetTransform().LocalToWorld();
    for (glm::vec3& p : points) p = glm::vec3(m * glm::vec4(p, 1.0f));
  }
  // Cleared even without a curve, so widths of the line submitted before do not carry over.
  widths.clear();
  if (m_widthCurve) {
    for (size_t i = 0; i < points.size(); ++i) {
      // The curve is sampled by point number, not by length: five points get t = 0, 0.25, 0.5,
      // 0.75 and 1 however unevenly they are spaced. The early return above keeps the divisor at 1
      // or more.
      widths.push_back(m_widthCurve(static_cast<float>(i) / static_cast<float>(points.size() - 1)));
    }
  }
  LineStyle style;
  style.startWidth = m_startWidth;
  style.endWidth = m_endWidth;
  style.startColour = m_startColor.ToVec4();
  style.endColour = m_endColor.ToVec4();
  style.material = m_material.get();
  style.loop = m_loop;
  renderer.SubmitLine(points, style, widths);
}

const std::vector<LineRenderer*>& LineRenderer::AllEnabled() { return s_enabled; }

void LineRenderer::OnEnabled() {
  // Enabling twice keeps one entry and its place in the order.
  if (std::find(s_enabled.begin(), s_enabled.end(), this) == s_enabled.end()) s_enabled.push_back(this);
}

void LineRenderer::OnDisabled() { std::erase(s_enabled, this); }
void LineRenderer::OnDestroyed() { std::erase(s_enabled, this); }

}  // namespace Engine
