#pragma once
/// Adds one graphic's triangles to a draw list: points in the graphic's own space (canvas units)
/// are mapped to pixels and tinted by the graphic's colour times its groups' alpha.

#include <array>
#include <memory>

#include "platform/input/screen.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/rect_transform.h"

namespace Engine {

class UiMeshBuilder {
public:
  UiMeshBuilder(UiDrawList& list, const Affine2D& toScreen, glm::vec4 tint, std::shared_ptr<const Texture> texture);
  /// One triangle, uv per corner.
  void Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 uva, glm::vec2 uvb, glm::vec2 uvc);
  /// A quad from corners lower-left, upper-left, upper-right, lower-right with matching uvs.
  void Quad(const std::array<glm::vec2, 4>& corners, const std::array<glm::vec2, 4>& uvs);
  /// An axis-aligned rectangle showing the `uv` rectangle of the texture (v up).
  void RectQuad(const Rect& rect, const Rect& uv);

private:
  UiDrawCommand& Command();
  uint32_t Vertex(glm::vec2 p, glm::vec2 uv);
  void Index(uint32_t i);
  UiDrawList& m_list;
  Affine2D m_toScreen;
  glm::vec4 m_tint;
  std::shared_ptr<const Texture> m_texture;
};

}  // namespace Engine
