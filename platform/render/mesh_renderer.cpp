#include "platform/render/mesh_renderer.h"

#include "platform/render/render_assets.h"

namespace Engine {
namespace {

std::vector<MeshRenderer*> s_enabled;  // emptied as components go; nothing to reset

}  // namespace

void MeshRenderer::DescribeFields(FieldList<MeshRenderer>& f) {
  f.Field("m_mesh", &MeshRenderer::m_mesh);
  f.Field("m_material", &MeshRenderer::m_material);
  f.Field("m_color", &MeshRenderer::m_color);
}

MeshRenderer::~MeshRenderer() { Unlist(); }

const std::vector<MeshRenderer*>& MeshRenderer::AllEnabled() { return s_enabled; }

void MeshRenderer::OnEnabled() {
  if (m_listIndex >= 0) return;
  m_listIndex = static_cast<int32_t>(s_enabled.size());
  s_enabled.push_back(this);
}

void MeshRenderer::OnDisabled() { Unlist(); }
void MeshRenderer::OnDestroyed() { Unlist(); }

void MeshRenderer::Unlist() {
  if (m_listIndex < 0) return;
  // Swap with the last: thousands of cubes come and go, and order only matters for blending.
  MeshRenderer* last = s_enabled.back();
  s_enabled[static_cast<size_t>(m_listIndex)] = last;
  last->m_listIndex = m_listIndex;
  s_enabled.pop_back();
  m_listIndex = -1;
}

}  // namespace Engine
