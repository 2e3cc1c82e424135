/*
 * Stores a chain of cubic Bezier segments as one point list and evaluates it. Editing goes through
 * SetControlPoint, SetControlPointMode and AddPointAtIndex, which let EnforceMode restore the
 * handle rules afterwards. Evaluation optionally remaps the parameter by segment length, picks a
 * segment and blends its four points. The remapping relies on shares cached by
 * CalculateDistribution, which runs on creation and must be called again after the points change.
 */
#include "gameplay/spline/spline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <glm/geometric.hpp>

#include "platform/scene/errors.h"
#include "platform/scene/transform.h"

namespace PlumekGameplay {

Spline::Spline() { Reset(); }

void Spline::DescribeFields(Engine::FieldList<Spline>& f) {
  f.Field("m_points", &Spline::m_points);
  f.Field("m_modes", &Spline::m_modes);
  f.Field("m_loop", &Spline::m_loop);
  f.Field("m_distributedEvaluation", &Spline::m_distributedEvaluation);
  f.Field("m_isInWorldSpace", &Spline::m_isInWorldSpace);
  f.Field("m_showDirection", &Spline::m_showDirection);
  f.Field("m_directionColour", &Spline::m_directionColour);
  f.Field("m_stepsPerCurve", &Spline::m_stepsPerCurve);
  f.Field("m_directionScale", &Spline::m_directionScale);
  f.Field("m_renderWhenNotSelected", &Spline::m_renderWhenNotSelected);
}

void Spline::OnCreated() { CalculateDistribution(); }

int Spline::CurveCount() const { return m_points.empty() ? 0 : (ControlPointCount() - 1) / 3; }

void Spline::CheckIndex(int index) const {
  if (index < 0 || index >= ControlPointCount())
    throw Engine::IndexError("spline point " + std::to_string(index) + " of " + std::to_string(ControlPointCount()));
}

void Spline::SetLoop(bool loop) {
  m_loop = loop;
  if (loop) {
    // With nothing to join, only the flag is set.
    if (m_modes.empty() || m_points.empty()) return;
    m_modes.back() = m_modes.front();
    // Rewriting point 0 takes the loop branch of SetControlPoint, which copies the first anchor
    // onto the last and then enforces their shared mode.
    SetControlPoint(0, m_points[0]);
  }
}

glm::vec3 Spline::GetControlPoint(int index) const {
  CheckIndex(index);
  return m_points[static_cast<size_t>(index)];
}

void Spline::SetControlPoint(int index, glm::vec3 point) {
  CheckIndex(index);
  if (m_isInWorldSpace) point = GetTransform().InverseTransformPoint(point);
  auto& p = m_points;
  const int count = ControlPointCount();
  auto at = [&](int i) -> glm::vec3& { return p[static_cast<size_t>(i)]; };
  // Anchors sit at multiples of 3. The shift is taken before the anchor is overwritten, and
  // neighbouring handles move by the same amount so the local shape is kept. In a closed curve of
  // 7 points, moving anchor 0 also shifts handles 1 and 5 and sets anchor 6 to the same position.
  if (index % 3 == 0) {
    glm::vec3 delta = point - at(index);
    if (!m_loop) {
      if (index > 0) at(index - 1) += delta;
      if (index + 1 < count) at(index + 1) += delta;
    } else if (index == 0) {
      at(1) += delta;
      at(count - 2) += delta;
      at(count - 1) = point;
    } else if (index == count - 1) {
      at(0) = point;
      at(1) += delta;
      at(index - 1) += delta;
    } else {
      at(index - 1) += delta;
      at(index + 1) += delta;
    }
  }
  at(index) = point;
  EnforceMode(index);
}

Spline::BezierControlPointMode Spline::GetControlPointMode(int index) const {
  // Adding 1 before dividing groups an anchor with its two handles: points 2, 3 and 4 give mode 1.
  // Index -1 would give mode 0, hence the separate test for negatives.
  size_t m = static_cast<size_t>((index + 1) / 3);
  if (index < 0 || m >= m_modes.size()) throw Engine::IndexError("spline mode of point " + std::to_string(index));
  return m_modes[m];
}

void Spline::SetControlPointMode(int index, BezierControlPointMode mode) {
  int m = (index + 1) / 3;
  if (index < 0 || m >= static_cast<int>(m_modes.size()))
    throw Engine::IndexError("spline mode of point " + std::to_string(index));
  m_modes[static_cast<size_t>(m)] = mode;
  if (m_loop) {
    if (m == 0) m_modes.back() = mode;
    else if (m == static_cast<int>(m_modes.size()) - 1) m_modes.front() = mode;
  }
  EnforceMode(index);
}

// The touched handle stays fixed and the opposite one is moved; touching the anchor itself keeps
// the handle before it. For point 4 the anchor is 3, so 4 is fixed and 2 is enforced. In a closed
// curve the neighbours wrap around: for anchor 0 of 7 points, handle 5 is fixed and handle 1 is
// enforced.
void Spline::EnforceMode(int index) {
  int m = (index + 1) / 3;
  if (m < 0 || m >= static_cast<int>(m_modes.size())) return;
  BezierControlPointMode mode = m_modes[static_cast<size_t>(m)];
  if (mode == BezierControlPointMode::Free) return;
  // The end anchors of an open curve have just one handle, so there is nothing to balance.
  if (!m_loop && (m == 0 || m == static_cast<int>(m_modes.size()) - 1)) return;
  const int count = ControlPointCount();
  int middle = m * 3;
  if (middle >= count) return;
  int fixed, enforced;
  if (index <= middle) {
    fixed = middle - 1;
    if (fixed < 0) fixed = count - 2;
    enforced = middle + 1;
    if (enforced >= count) enforced = 1;
  } else {
    fixed = middle + 1;
    if (fixed >= count) fixed = 1;
    enforced = middle - 1;
    if (enforced < 0) enforced = count - 2;
  }
  auto at = [&](int i) -> glm::vec3& { return m_points[static_cast<size_t>(i)]; };
  // Points from the fixed handle through the anchor. With the anchor at x = 3, the fixed handle at
  // 5 and the other 1 unit away, Mirrored puts the other at 1 and Aligned puts it at 2.
  glm::vec3 tangent = at(middle) - at(fixed);
  if (mode == BezierControlPointMode::Aligned) {
    float length = glm::length(tangent);
    // A handle sitting on its anchor has no direction to align with; the other keeps its place.
    if (length == 0.0f) return;
    tangent = tangent / length * glm::distance(at(middle), at(enforced));
  }
  at(enforced) = at(middle) + tangent;
}

// --- evaluation ---------------------------------------------------------------------------------

glm::vec3 Spline::GetPoint(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float s = 1.0f - t;
  // The four weights add up to 1. At t = 0.5 they are 1/8, 3/8, 3/8 and 1/8, so the default points
  // at x = 1, 2, 3, 4 give 2.5.
  return s * s * s * p0 + 3.0f * s * s * t * p1 + 3.0f * s * t * t * p2 + t * t * t * p3;
}

glm::vec3 Spline::GetFirstDerivative(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float s = 1.0f - t;
  return 3.0f * s * s * (p1 - p0) + 6.0f * s * t * (p2 - p1) + 3.0f * t * t * (p3 - p2);
}

glm::vec3 Spline::GetPoint(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float s = 1.0f - t;
  return s * s * p0 + 2.0f * s * t * p1 + t * t * p2;
}

glm::vec3 Spline::GetFirstDerivative(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, float t) {
  return 2.0f * (1.0f - t) * (p1 - p0) + 2.0f * t * (p2 - p1);
}

void Spline::SelectSegment(float t, int& index, float& u) const {
  if (CurveCount() < 1) throw Engine::IndexError("spline with " + std::to_string(ControlPointCount()) + " points has no segment");
  // The end is handled apart: with 2 segments, t = 1 would otherwise select index 6, past the last
  // segment's start at 3.
  if (t >= 1.0f) {
    index = ControlPointCount() - 4;
    u = 1.0f;
    return;
  }
  // The whole part picks the segment and the fraction is the parameter within it: t = 0.75 over 2
  // segments gives 1.5, so index 3 and u = 0.5.
  float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(CurveCount());
  float whole = std::floor(x);
  index = 3 * static_cast<int>(whole);
  u = x - whole;
}

// Turns a fraction of the total length into the uniform parameter SelectSegment expects. With
// shares 0.75 and 0.25, t = 0.5 becomes 0.5 * (0.5 / 0.75), about 0.33, and t = 0.9 becomes 0.5 +
// 0.5 * (0.15 / 0.25) = 0.8. Speed inside one segment still varies, as only the segments are
// weighted.
float Spline::MapDistributed(float t) const {
  const int n = CurveCount();
  const std::vector<float>& d = m_segmentDistribution;
  // Shares measured for another number of segments cannot be used; uniform evaluation it is.
  if (static_cast<int>(d.size()) != n || n == 0) return t;
  const float b = 1.0f / static_cast<float>(n);
  if (t <= d[0]) return d[0] > 0.0f ? b * (t / d[0]) : 0.0f;
  float acc = d[0];
  for (int k = 1; k < n; ++k) {
    float share = d[static_cast<size_t>(k)];
    // The measured shares need not add up to 1: the last segment takes whatever is left.
    if (acc + share < t && k < n - 1) {
      acc += share;
      continue;
    }
    // A segment without length would divide by zero, so its end is taken.
    if (share <= 0.0f) return std::min(1.0f, b * static_cast<float>(k + 1));
    return std::min(1.0f, b * static_cast<float>(k) + b * ((t - acc) / share));
  }
  return 1.0f;  // a single segment whose share is below t
}

glm::vec3 Spline::GetPointInternal(float t, bool distributedEvaluation) const {
  if (t < 1.0f && distributedEvaluation) t = MapDistributed(t);
  int i;
  float u;
  SelectSegment(t, i, u);
  const auto& p = m_points;
  size_t s = static_cast<size_t>(i);
  return GetPoint(p[s], p[s + 1], p[s + 2], p[s + 3], u);
}

glm::vec3 Spline::GetPoint(float t) const {
  glm::vec3 point = GetPointInternal(t, m_distributedEvaluation);
  return m_isInWorldSpace ? GetTransform().TransformPoint(point) : point;
}

glm::vec3 Spline::GetVelocity(float t) const {
  int i;
  float u;
  SelectSegment(t, i, u);
  const auto& p = m_points;
  size_t s = static_cast<size_t>(i);
  return GetFirstDerivative(p[s], p[s + 1], p[s + 2], p[s + 3], u) - GetTransform().LocalPosition();
}

float Spline::AccuracyToStepSize(float accuracy) {
  if (accuracy <= 0.0f) return 0.2f;
  return std::clamp(1.0f / accuracy, 0.001f, 0.2f);
}

float Spline::GetLengthApproximately(float startNormalizedT, float endNormalizedT, float accuracy) const {
  float step = AccuracyToStepSize(accuracy);
  float a = std::max(std::min(startNormalizedT, endNormalizedT), 0.0f);
  float b = std::min(std::max(startNormalizedT, endNormalizedT), 1.0f);
  // The step is scaled to the stretch, so a short stretch is cut as finely as a long one. Equal
  // parameters make it 0, and the check below then keeps the loop from running forever.
  step = (b - a) * step;
  // Distribution stays off, because the shares it needs are computed from these lengths.
  glm::vec3 prev = GetPointInternal(a, false);
  float sum = 0.0f;
  if (step > 0.0f)
    for (float u = a + step; u < b; u += step) {
      glm::vec3 p = GetPointInternal(u, false);
      sum += glm::distance(p, prev);
      prev = p;
    }
  return sum + glm::distance(GetPointInternal(b, false), prev);
}

void Spline::CalculateDistribution() {
  const int n = CurveCount();
  m_segmentDistribution.assign(static_cast<size_t>(n), 0.0f);
  if (n == 0) return;
  float total = GetLengthApproximately(0.0f, 1.0f, 100.0f);
  const float b = 1.0f / static_cast<float>(n);
  for (int k = 0; k < n; ++k) {
    // Each segment gets as many pieces as the whole curve got for the total, so the shares may not
    // add up to exactly 1. A curve without length gets equal shares.
    float length = GetLengthApproximately(static_cast<float>(k) * b, static_cast<float>(k + 1) * b, 100.0f);
    m_segmentDistribution[static_cast<size_t>(k)] = total > 0.0f ? length / total : b;
  }
}

glm::vec3 Spline::FindClosestPoint(glm::vec3 worldPos, float& normalizedT, float accuracy) const {
  normalizedT = -1.0f;
  glm::vec3 result{0.0f};
  float best = std::numeric_limits<float>::infinity();
  float step = AccuracyToStepSize(accuracy);
  for (float t = 0.0f; t < 1.0f; t += step) {
    glm::vec3 p = GetPoint(t);
    glm::vec3 d = worldPos - p;
    float squared = glm::dot(d, d);
    // Squared distances order the same way and spare the square root. The strict comparison keeps
    // the earliest sample on a tie.
    if (squared < best) {
      best = squared;
      normalizedT = t;
      result = p;
    }
  }
  return result;
}

void Spline::AddPointAtIndex(int point) {
  int p = 3 * point;
  if (p <= 0 || p >= ControlPointCount()) return;
  auto& pts = m_points;
  glm::vec3 mid = (pts[static_cast<size_t>(p - 3)] + pts[static_cast<size_t>(p)]) * 0.5f;
  glm::vec3 x{1.0f, 0.0f, 0.0f};
  // Inserting before the old handle p - 1 keeps the anchors at multiples of 3. For the default
  // points and point 1, the x values become 1, 2, 1.5, 2.5, 3.5, 3, 4. The cached shares then no
  // longer match the segment count, so evaluation is uniform until CalculateDistribution runs.
  pts.insert(pts.begin() + (p - 1), {mid - x, mid, mid + x});
  m_modes.push_back(m_modes.empty() ? BezierControlPointMode::Free : m_modes.back());
  EnforceMode(ControlPointCount() - 4);
  // The ends of a closed curve are joined again before the shared anchor's handles are enforced.
  if (m_loop) {
    pts.back() = pts.front();
    m_modes.back() = m_modes.front();
    EnforceMode(0);
  }
}

void Spline::Reset() {
  m_points = {{1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}};
  m_modes = {BezierControlPointMode::Free, BezierControlPointMode::Free};
}

void Spline::InitSpline() {
  if (m_points.empty()) Reset();
}

}  // namespace PlumekGameplay
