#include "platform/ui/draw_list.h"

#include <cmath>

#include "platform/ui/graphic.h"
#include "platform/ui/ui_layout.h"

namespace Engine {

void UiDrawList::Clear() {
  vertices.clear();
  indices.clear();
  commands.clear();
}

double UiDrawList::Area() const {
  double area = 0.0;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    glm::vec2 a = vertices[indices[i]].position, b = vertices[indices[i + 1]].position,
              c = vertices[indices[i + 2]].position;
    area += std::abs(static_cast<double>((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y))) * 0.5;
  }
  return area;
}

UiMeshBuilder::UiMeshBuilder(UiDrawList& list, const Affine2D& toScreen, glm::vec4 tint,
                             std::shared_ptr<const UiTexture> texture)
    : m_list(list), m_toScreen(toScreen), m_tint(tint), m_texture(std::move(texture)) {}

uint32_t UiMeshBuilder::Vertex(glm::vec2 p, glm::vec2 uv) {
  m_list.vertices.push_back(UiVertex{Apply(m_toScreen, p), uv, m_tint});
  return static_cast<uint32_t>(m_list.vertices.size() - 1);
}

void UiMeshBuilder::Index(uint32_t i) {
  // Consecutive geometry with the same texture shares one command.
  if (m_list.commands.empty() || m_list.commands.back().texture != m_texture)
    m_list.commands.push_back(UiDrawCommand{m_texture, static_cast<uint32_t>(m_list.indices.size()), 0});
  m_list.indices.push_back(i);
  ++m_list.commands.back().indexCount;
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
  for (uint32_t i : {i0, i1, i2, i0, i2, i3}) Index(i);
}

void UiMeshBuilder::RectQuad(const Rect& rect, const Rect& uv) {
  glm::vec2 lo = rect.Min(), hi = rect.Max();
  glm::vec2 top = uv.position, bottom = uv.position + uv.size;  // v grows downward
  Quad({lo, glm::vec2(lo.x, hi.y), hi, glm::vec2(hi.x, lo.y)},
       {glm::vec2(top.x, bottom.y), top, glm::vec2(bottom.x, top.y), bottom});
}

void BuildUiDrawList(UiDrawList& list) {
  list.Clear();
  list.screenSize = {Screen::Width(), Screen::Height()};
  for (const UiElement& element : UiLayout::Update()) {
    Graphic* graphic = element.graphic.Get();
    if (graphic == nullptr) continue;
    glm::vec4 tint = graphic->m_color.ToVec4();
    tint.a *= element.alpha;
    if (tint.a <= 0.0f) continue;  // invisible: still hit, not drawn
    graphic->BuildGeometry(list, element.placement, tint, element.pixelsPerUnit);
  }
}

}  // namespace Engine
