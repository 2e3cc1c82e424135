#pragma once
/// Draws a line strip through its positions as a ribbon that faces the camera.
///
///   auto line = object->AddComponent<Engine::LineRenderer>();
///   line->SetPositions(points);                 // world space unless m_useWorldSpace is false
///   line->SetWidthCurve([](float t) { return 0.2f * (1.0f - t); });

#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class LineRenderer : public Component {
public:
  std::vector<glm::vec3> m_positions;
  bool m_useWorldSpace = true;            ///< False: positions are in the object's local space.
  bool m_loop = false;                    ///< Joins the last position back to the first.
  float m_startWidth = 0.1f;              ///< World units.
  float m_endWidth = 0.1f;
  Color m_startColor;
  Color m_endColor;
  std::shared_ptr<Material> m_material;   ///< Optional: its colour and texture multiply in.

  static void DescribeFields(FieldList<LineRenderer>& f);

  ~LineRenderer() override;

  int PositionCount() const { return static_cast<int>(m_positions.size()); }
  /// Resizes the list; new positions are at the origin. A negative count fails an ENGINE_ASSERT
  /// and leaves the list as it is.
  void SetPositionCount(int count);
  /// The position at `index`; throws IndexError outside 0..PositionCount()-1.
  glm::vec3 GetPosition(int index) const;
  void SetPosition(int index, const glm::vec3& position);
  void SetPositions(std::vector<glm::vec3> positions) { m_positions = std::move(positions); }
  /// Width along the line, t from 0 (first point) to 1 (last); overrides the start and end
  /// widths. An empty function goes back to them.
  void SetWidthCurve(std::function<float(float t)> curve) { m_widthCurve = std::move(curve); }
  const std::shared_ptr<Material>& GetMaterial() const { return m_material; }
  void SetMaterial(std::shared_ptr<Material> material) { m_material = std::move(material); }

  /// Queues the line with the renderer (called by the render system).
  void Submit(Renderer& renderer, std::vector<glm::vec3>& pointScratch, std::vector<float>& widthScratch) const;

  /// Enabled line renderers of active objects, in the order they were enabled.
  static const std::vector<LineRenderer*>& AllEnabled();

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

private:
  std::function<float(float)> m_widthCurve;
};

}  // namespace Engine
