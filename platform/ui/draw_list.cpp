/*
 * Turns the laid-out interface into vertices, indices and draw commands for one frame.
 * BuildUiDrawList walks the elements in layout order and asks each graphic that is not fully
 * transparent for its geometry. UiMeshBuilder appends shapes to such a list, moving points to
 * screen pixels and tinting them; its appends go through Command, so new geometry belongs to the
 * last command.
 */
#include "platform/ui/draw_list.h"

#include <cmath>

#include "platform/ui/graphic.h"
#include "platform/ui/mesh_builder.h"
#include "platform/ui/ui_layout.h"

namespace Engine {

void UiDrawList::Clear() {
  vertices.clear();
  indices.clear();
  commands.clear();
}

double UiDrawList::Area() const {
  double area = 0.0;
  for (const UiDrawCommand& c : commands)
    for (uint32_t i = 0; i + 2 < c.indexCount; i += 3) {
      glm::vec2 a = vertices[c.firstVertex + indices[c.firstIndex + i]].position;
      glm::vec2 b = vertices[c.firstVertex + indices[c.firstIndex + i + 1]].position;
      glm::vec2 d = vertices[c.firstVertex + indices[c.firstIndex + i + 2]].position;
      // Half the cross product of two edges: (0,0), (4,0), (0,3) gives 12 * 0.5 = 6. The absolute
      // value makes winding irrelevant, and overlapping triangles each count in full.
      area += std::abs(static_cast<double>((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y))) * 0.5;
    }
  return area;
}

UiMeshBuilder::UiMeshBuilder(UiDrawList& list, const Affine2D& toScreen, glm::vec4 tint,
                             std::shared_ptr<const Texture> texture)
    : m_list(list), m_toScreen(toScreen), m_tint(tint), m_texture(std::move(texture)) {}

// Only the last command is compared, so textures A, B, A make three commands and drawing order is
// kept. Null textures compare equal, so plain-colour shapes merge too.
UiDrawCommand& UiMeshBuilder::Command() {
  // Consecutive geometry with the same texture shares one command.
  if (m_list.commands.empty() || m_list.commands.back().texture != m_texture)
    m_list.commands.push_back(UiDrawCommand{m_texture, static_cast<uint32_t>(m_list.vertices.size()), 0,
                                            static_cast<uint32_t>(m_list.indices.size()), 0});
  return m_list.commands.back();
}

uint32_t UiMeshBuilder::Vertex(glm::vec2 p, glm::vec2 uv) {
  UiDrawCommand& command = Command();
  m_list.vertices.push_back(UiVertex{Apply(m_toScreen, p), uv, m_tint});
  // The old count is the vertex's index relative to firstVertex, so a new command starts again at
  // 0 wherever it sits in the list.
  return command.vertexCount++;
}

void UiMeshBuilder::Index(uint32_t i) {
  m_list.indices.push_back(i);
  ++Command().indexCount;
}

void UiMeshBuilder::Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 uva, glm::vec2 uvb, glm::vec2 uvc) {
  uint32_t ia = Vertex(a, uva), ib = Vertex(b, uvb), ic = Vertex(c, uvc);
  Index(ia);
  Index(ib);
  Index(ic);
}

void UiMeshBuilder::Quad(const std::array<glm::vec2, 4>& corners, const std::array<glm::vec2, 4>& uvs) {
  uint32_t i0 = Vertex(corners[0], uvs[0]), i1 = Vertex(corners[1], uvs[1]), i2 = Vertex(corners[2], uvs[2]),
           i3 = Vertex(corners[3], uvs[3]);
  // The two triangles share the diagonal from corner 0 to corner 2, so corners must run round the
  // outline, as RectQuad passes them.
  for (uint32_t i : {i0, i1, i2, i0, i2, i3}) Index(i);
}

void UiMeshBuilder::RectQuad(const Rect& rect, const Rect& uv) {
  glm::vec2 lo = rect.Min(), hi = rect.Max();
  glm::vec2 ulo = uv.Min(), uhi = uv.Max();
  Quad({lo, glm::vec2(lo.x, hi.y), hi, glm::vec2(hi.x, lo.y)},
       {ulo, glm::vec2(ulo.x, uhi.y), uhi, glm::vec2(uhi.x, ulo.y)});
}

void BuildUiDrawList(UiDrawList& list) {
  list.Clear();
  list.screenSize = {Screen::Width(), Screen::Height()};
  for (const UiElement& element : UiLayout::Update()) {
    Graphic* graphic = element.graphic.Get();
    if (graphic == nullptr) continue;
    glm::vec4 tint = graphic->m_color.ToVec4();
    // Colour alpha 0.5 under element alpha 0.5 draws at 0.25.
    tint.a *= element.alpha;
    if (tint.a <= 0.0f) continue;  // invisible: still hit, not drawn
    graphic->BuildGeometry(list, element.placement, tint, element.pixelsPerUnit);
  }
}

}  // namespace Engine
