#pragma once
/// A piecewise cubic Bezier curve: a chain of segments sharing their end points, optionally closed.
///
///   auto spline = object->AddComponent<PlumekGameplay::Spline>();   // four points on the x axis
///   spline->AddPointAtIndex(1);                                       // a second segment
///   spline->CalculateDistribution();                                  // after editing
///   glm::vec3 p = spline->GetPoint(0.5f);
///
/// Point layout: indices 0, 3, 6, ... are anchors the curve passes through; the two points between
/// consecutive anchors are handles. Segment k uses points 3k .. 3k+3. Anchor k owns mode entry k;
/// the handles on either side of an anchor share its mode.

#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/component.h"
#include "platform/scene/enum_range.h"
#include "platform/scene/fields.h"

namespace PlumekGameplay {

class Spline : public Engine::Component {
public:
  /// How the two handles of an anchor relate.
  enum class BezierControlPointMode : int32_t {
    Free = 0,      ///< Independent.
    Aligned = 1,   ///< Collinear through the anchor, each keeping its own length.
    Mirrored = 2,  ///< Collinear and of equal length.
  };

  Spline();
  static void DescribeFields(Engine::FieldList<Spline>& f);

  /// Number of stored points (anchors and handles).
  int ControlPointCount() const { return static_cast<int>(m_points.size()); }
  /// Number of cubic segments: (points - 1) / 3, truncated; 0 for fewer than four points.
  int CurveCount() const;
  bool Loop() const { return m_loop; }
  /// Setting true closes the curve: the last anchor moves onto the first and takes its mode.
  void SetLoop(bool loop);
  /// The stored points themselves (local frame when the spline is in world space).
  std::vector<glm::vec3>& Points() { return m_points; }
  const std::vector<glm::vec3>& Points() const { return m_points; }
  void SetPoints(std::vector<glm::vec3> points) { m_points = std::move(points); }
  /// The modes, one per anchor.
  std::vector<BezierControlPointMode>& Modes() { return m_modes; }

  /// The stored point, unconverted; throws IndexError outside the list.
  glm::vec3 GetControlPoint(int index) const;
  /// Moves a point (a world position when in world space); an anchor carries its handles along,
  /// and the mode of the touched anchor is enforced afterwards.
  void SetControlPoint(int index, glm::vec3 point);
  /// The mode of the anchor owning point `index`.
  BezierControlPointMode GetControlPointMode(int index) const;
  /// Sets the mode of the anchor owning point `index` (both ends of a loop together) and enforces it.
  void SetControlPointMode(int index, BezierControlPointMode mode);
  /// Corrects the handle opposite to point `index` so the owning anchor's mode holds.
  void EnforceMode(int index);

  /// The point at parameter t (0 start, 1 end; clamped), distributed when the spline says so,
  /// in world space when the spline is in world space.
  glm::vec3 GetPoint(float t) const;
  /// The point in the stored frame, with or without distribution by segment length.
  glm::vec3 GetPointInternal(float t, bool distributedEvaluation) const;
  /// The derivative at t (uniform parameter) minus the transform's local position; used as a
  /// direction by the callers, in the stored frame.
  glm::vec3 GetVelocity(float t) const;

  /// Cubic Bezier point, t clamped to 0..1.
  static glm::vec3 GetPoint(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t);
  /// Cubic Bezier first derivative, t clamped to 0..1.
  static glm::vec3 GetFirstDerivative(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t);
  /// Quadratic Bezier point, t clamped to 0..1.
  static glm::vec3 GetPoint(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, float t);
  /// Quadratic Bezier first derivative, t used unclamped.
  static glm::vec3 GetFirstDerivative(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, float t);

  /// Length of the stretch between two parameters (either order, clamped to 0..1) measured on the
  /// stored points in about 1/AccuracyToStepSize(accuracy) straight pieces.
  float GetLengthApproximately(float startNormalizedT, float endNormalizedT, float accuracy) const;
  /// Measures each segment's share of the total length, for distributed evaluation.
  void CalculateDistribution();
  /// Parameter step for an accuracy: 0.2 for accuracy <= 0, else 1/accuracy within [0.001, 0.2].
  static float AccuracyToStepSize(float accuracy);
  /// The nearest of the samples t = 0, step, 2 step, ... below 1 (as GetPoint gives them) to
  /// `worldPos`; `normalizedT` gets its parameter (-1 when nothing was sampled).
  glm::vec3 FindClosestPoint(glm::vec3 worldPos, float& normalizedT, float accuracy) const;
  /// Inserts a new anchor between anchors point-1 and point, halfway along their straight line,
  /// with handles one unit along local x on either side. Nothing for point 0 or past the end.
  void AddPointAtIndex(int point);
  /// Four points (1,0,0) .. (4,0,0) and two Free modes; the other settings stay.
  void Reset();
  /// Reset() when there are no points.
  void InitSpline();

  /// Each segment's share of the total length, as last measured.
  const std::vector<float>& SegmentDistribution() const { return m_segmentDistribution; }
  bool IsInWorldSpace() const { return m_isInWorldSpace; }
  bool ShowDirection() const { return m_showDirection; }
  bool RenderWhenNotSelected() const { return m_renderWhenNotSelected; }
  Engine::Color GetDirectionColour() const { return m_directionColour; }
  float GetDirectionScale() const { return m_directionScale; }
  int GetDirectionStepSize() const { return m_stepsPerCurve; }

  void OnCreated() override;

  // Designer data.
  std::vector<glm::vec3> m_points;  ///< Points total.
  std::vector<BezierControlPointMode> m_modes;  ///< One mode per anchor.
  bool m_loop = false;  ///< Closed curve: the last anchor equals the first.
  bool m_distributedEvaluation = false;  ///< GetPoint spreads the parameter by segment length.
  bool m_isInWorldSpace = false;  ///< Points are relative to the transform; GetPoint answers world positions.
  bool m_showDirection = false;  ///< Editor drawing of direction marks.
  Engine::Color m_directionColour{0.0f, 1.0f, 0.0f, 1.0f};  ///< Editor drawing colour.
  int m_stepsPerCurve = 10;  ///< Editor drawing: direction marks per segment.
  float m_directionScale = 0.5f;  ///< Editor drawing: length of direction marks.
  bool m_renderWhenNotSelected = false;  ///< Editor drawing.

private:
  // The first point of the segment for t, and the local parameter within it.
  void SelectSegment(float t, int& index, float& u) const;
  float MapDistributed(float t) const;
  void CheckIndex(int index) const;

  std::vector<float> m_segmentDistribution;
};

}  // namespace PlumekGameplay

// The values designer data may hold; a file naming another is refused as it loads.
ENGINE_ENUM(PlumekGameplay::Spline::BezierControlPointMode, Free, Aligned, Mirrored)
