#include "gameplay/utilities/camera_band_fit.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/scene/errors.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"

namespace PlumekGameplay {

void CameraBandFit::DescribeFields(Engine::FieldList<CameraBandFit>& f) {
  f.Field("m_boxMin", &CameraBandFit::m_boxMin);
  f.Field("m_boxMax", &CameraBandFit::m_boxMax);
  f.Field("m_canvas", &CameraBandFit::m_canvas);
  f.Field("m_topInset", &CameraBandFit::m_topInset);
  f.Field("m_bottomInset", &CameraBandFit::m_bottomInset);
}

glm::vec3 CameraBandFit::FittedPosition(const glm::vec3& placed) const {
  auto camera = GetComponent<Engine::Camera>();
  if (camera == nullptr) throw Engine::MissingReferenceError("CameraBandFit needs a camera on " + GetGameObject().Name());
  const float height = static_cast<float>(Engine::Screen::Height());
  const float scale = m_canvas ? m_canvas->ScaleFactor() : 1.0f;
  // The bars sit inside the safe area: the insets count from its edges.
  const Engine::Rect safe = Engine::Screen::SafeArea();
  const float topGap = std::clamp(height - safe.Max().y, 0.0f, height);
  const float bottomGap = std::clamp(safe.Min().y, 0.0f, height);
  // The band's edges as heights in the view, -1 at the screen's bottom to 1 at its top, times the
  // view's slope: a point d ahead and y above the view's axis shows at y / d.
  const float slope = std::tan(glm::radians(camera->m_fieldOfView) * 0.5f);
  const float top = (1.0f - 2.0f * (topGap + m_topInset * scale) / height) * slope;
  const float bottom = (-1.0f + 2.0f * (bottomGap + m_bottomInset * scale) / height) * slope;
  if (height <= 0.0f || top <= bottom) return placed;

  const glm::vec3 forward = GetTransform().Forward(), up = GetTransform().Up();
  // Each corner as (height over the view's axis, distance ahead) from the placement.
  std::array<glm::vec2, 8> corners;
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 p{i & 1 ? m_boxMax.x : m_boxMin.x, i & 2 ? m_boxMax.y : m_boxMin.y, i & 4 ? m_boxMax.z : m_boxMin.z};
    corners[i] = {glm::dot(p - placed, up), glm::dot(p - placed, forward)};
  }
  // Moved back by `back` and up by `lift`, a corner shows at (y - lift) / (z + back).
  float back = 0.0f, lift = 0.0f;
  auto shown = [&](const glm::vec2& c) { return c.y > -back ? (c.x - lift) / (c.y + back) : 0.0f; };
  auto highest = [&] {
    const glm::vec2* found = &corners[0];
    for (const glm::vec2& c : corners) found = shown(c) > shown(*found) ? &c : found;
    return *found;
  };
  auto lowest = [&] {
    const glm::vec2* found = &corners[0];
    for (const glm::vec2& c : corners) found = shown(c) < shown(*found) ? &c : found;
    return *found;
  };
  if (shown(highest()) <= top && shown(lowest()) >= bottom) return placed;
  // The corners at the band's edges can change as the camera moves: a few rounds settle them.
  for (int round = 0; round < 8; ++round) {
    const glm::vec2 t = highest(), b = lowest();
    // t.x - lift = top (t.y + back) and b.x - lift = bottom (b.y + back).
    back = (t.x - b.x - top * t.y + bottom * b.y) / (top - bottom);
    if (back > 0.0f) {
      lift = t.x - top * (t.y + back);
    } else {
      // The box is shorter than the band: the least lift that brings it inside.
      back = 0.0f;
      lift = std::clamp(0.0f, t.x - top * t.y, std::max(t.x - top * t.y, b.x - bottom * b.y));
    }
  }
  return placed - forward * back + up * lift;
}

void CameraBandFit::OnFirstFrame() {
  m_placed = GetTransform().Position();
  m_fitted = m_placed;
  Fit();
}

void CameraBandFit::OnUpdate() {
  if (m_fittedFor != glm::ivec2{Engine::Screen::Width(), Engine::Screen::Height()} ||
      m_fittedSafeArea != Engine::Screen::SafeArea())
    Fit();
}

void CameraBandFit::Fit() {
  m_fittedFor = {Engine::Screen::Width(), Engine::Screen::Height()};
  m_fittedSafeArea = Engine::Screen::SafeArea();
  const glm::vec3 fitted = FittedPosition(m_placed);
  // Moved by the difference, so an offset that something else (a shake) gave it is kept.
  GetTransform().SetPosition(GetTransform().Position() + fitted - m_fitted);
  m_fitted = fitted;
}

}  // namespace PlumekGameplay
