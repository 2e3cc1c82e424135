/*
 * Samples a spline into a line renderer that the first frame finds or makes and keeps in m_lr. The
 * first frame and the physics steps share one sampling method, which replaces the whole point
 * list. Without a spline the first frame logs an error and leaves m_lr empty, so a spline assigned
 * later draws nothing.
 */
#include "gameplay/spline/spline_drawer.h"

#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/world.h"

namespace PlumekGameplay {

void SplineDrawer::DescribeFields(Engine::FieldList<SplineDrawer>& f) {
  f.Field("m_updateInRealtime", &SplineDrawer::m_updateInRealtime);
  f.Field("m_spline", &SplineDrawer::m_spline);
  f.Field("m_lineRenderTemplate", &SplineDrawer::m_lineRenderTemplate);
  f.Field("m_lineMat", &SplineDrawer::m_lineMat);
  f.Field("m_lineCurve", &SplineDrawer::m_lineCurve);
  f.Field("m_accuracy", &SplineDrawer::m_accuracy);
}

void ApplyWidthCurve(Engine::LineRenderer& line, const Engine::AnimationCurve& curve) {
  if (curve.KeyCount() == 0) return;
  // The curve is captured by value, so the function does not refer back to the drawer's field.
  line.SetWidthCurve([curve](float t) { return curve.Evaluate(t); });
}

// m_spline is used unchecked here, so a caller must test it first, as both callback methods do.
void SplineDrawer::AddPointsSpline() {
  Engine::LineRenderer* line = m_lr.Get();
  if (line == nullptr) return;
  std::vector<glm::vec3> points;
  float t = 0.0f;
  float step = 1.0f / m_accuracy;
  // An accuracy of 4 gives t = 0, 0.25, 0.5, 0.75 and 1; 2.5 gives 0, 0.4 and 0.8, short of the
  // end. A negative accuracy skips the loop and so empties the line.
  if (m_accuracy >= 0.0f)
    for (int i = 0; static_cast<float>(i) <= m_accuracy; ++i) {
      points.push_back(m_spline->GetPoint(t));
      t += step;
    }
  line->SetPositionCount(static_cast<int>(points.size()));
  line->SetPositions(std::move(points));
}

void SplineDrawer::OnFirstFrame() {
  if (!m_spline) {
    Engine::Log::Error("Spline is null", &GetGameObject());
    return;
  }
  if (m_lineRenderTemplate) {
    auto copy = Engine::World::Current().Instantiate(*m_lineRenderTemplate, &GetTransform(), false);
    m_lr = copy->GetComponent<Engine::LineRenderer>();
    if (m_lr) AddPointsSpline();
    return;
  }
  auto holder = Engine::GameObject::Create("LineRender", &GetTransform());
  m_lr = holder->AddComponent<Engine::LineRenderer>();
  AddPointsSpline();
  if (m_lineMat) m_lr->SetMaterial(m_lineMat);
  ApplyWidthCurve(*m_lr, m_lineCurve);
}

void SplineDrawer::OnPhysicsStep() {
  // Without a line renderer (a template that carries none) there is nothing to rebuild.
  if (m_updateInRealtime && m_lr && m_spline) AddPointsSpline();
}

}  // namespace PlumekGameplay
