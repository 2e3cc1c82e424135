/*
 * Walks the movements on its own scene object once and gives each POSITION one a line under this
 * transform, either by copying the template or by building a new object. The end points are read
 * at that moment, so later changes to a movement do not move its line.
 */
#include "gameplay/pattern/pattern_drawer.h"

#include "gameplay/pattern/pattern_movement.h"
#include "gameplay/spline/spline_drawer.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace PlumekGameplay {

void PatternDrawer::DescribeFields(Engine::FieldList<PatternDrawer>& f) {
  f.Field("m_lineRenderTemplate", &PatternDrawer::m_lineRenderTemplate);
  f.Field("m_lineMat", &PatternDrawer::m_lineMat);
  f.Field("m_lineCurve", &PatternDrawer::m_lineCurve);
}

void PatternDrawer::OnFirstFrame() {
  for (const auto& movement : GetGameObject().GetComponents<PatternMovement>()) {
    if (movement->GetPatternType() != PatternMovement::TYPE::POSITION) continue;
    std::vector<glm::vec3> ends{movement->GetStart(), movement->GetEnd()};
    if (m_lineRenderTemplate) {
      auto copy = Engine::World::Current().Instantiate(*m_lineRenderTemplate, &GetTransform(), false);
      if (auto line = copy->GetComponent<Engine::LineRenderer>()) {
        line->SetPositionCount(2);
        line->SetPositions(ends);
      }
      // A copy keeps the template's own material and width; m_lineMat and m_lineCurve apply only
      // to lines built below.
      continue;
    }
    auto holder = Engine::GameObject::Create("LineRender", &GetTransform());
    auto line = holder->AddComponent<Engine::LineRenderer>();
    line->SetPositionCount(2);
    line->SetPositions(ends);
    if (m_lineMat) line->SetMaterial(m_lineMat);
    ApplyWidthCurve(*line, m_lineCurve);
  }
}

}  // namespace PlumekGameplay
