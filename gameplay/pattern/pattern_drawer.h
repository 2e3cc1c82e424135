#pragma once
/// Draws the straight path of every POSITION movement of its scene object as a two-point line
/// (from m_initial to m_end), on the first frame.

#include <memory>

#include "platform/animation/animation_curve.h"
#include "platform/render/material.h"
#include "platform/render/render_assets.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace PlumekGameplay {

class PatternDrawer : public Engine::Component {
public:
  static void DescribeFields(Engine::FieldList<PatternDrawer>& f);
  void OnFirstFrame() override;

  // Designer data.
  Engine::Ref<Engine::GameObject> m_lineRenderTemplate;  ///< Optional template carrying a line renderer.
  std::shared_ptr<Engine::Material> m_lineMat;  ///< Material of a line made without template.
  Engine::AnimationCurve m_lineCurve;  ///< Width along a line made without template.
};

}  // namespace PlumekGameplay
