#pragma once
/// Draws a Spline as a line through floor(m_accuracy) + 1 evenly spaced parameter samples, made
/// on the first frame and, with m_updateInRealtime, again at every physics step.
///
/// The line renderer comes from m_lineRenderTemplate (instantiated under the drawer) or, without a
/// template, from a new child object "LineRender" with m_lineMat and m_lineCurve. A template
/// without a line renderer leaves the drawer with none: nothing is drawn and nothing rebuilt.

#include <memory>

#include "gameplay/spline/spline.h"
#include "platform/animation/animation_curve.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/render_assets.h"
#include "platform/scene/component.h"

namespace PlumekGameplay {

class SplineDrawer : public Engine::Component {
public:
  static void DescribeFields(Engine::FieldList<SplineDrawer>& f);

  /// Samples the spline into the line renderer (replacing its positions); nothing without one.
  void AddPointsSpline();
  /// The line renderer in use, or none.
  Engine::LineRenderer* LineRender() const { return m_lr.Get(); }

  void OnFirstFrame() override;
  void OnPhysicsStep() override;

  // Designer data.
  bool m_updateInRealtime = false;  ///< Rebuild the line at every physics step.
  Engine::Ref<Spline> m_spline;  ///< The spline used.
  Engine::Ref<Engine::GameObject> m_lineRenderTemplate;  ///< Optional template carrying a line renderer.
  std::shared_ptr<Engine::Material> m_lineMat;  ///< Material of a line made without template.
  Engine::AnimationCurve m_lineCurve;  ///< Width along a line made without template.
  float m_accuracy = 100.0f;  ///< Parameter steps; the line has floor(accuracy) + 1 points.

private:
  Engine::Ref<Engine::LineRenderer> m_lr;
};

/// The width curve of a line renderer as a function of the line's 0..1 parameter; an empty
/// curve keeps the renderer's own widths.
void ApplyWidthCurve(Engine::LineRenderer& line, const Engine::AnimationCurve& curve);

}  // namespace PlumekGameplay
