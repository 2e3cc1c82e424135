/*
 * Copies each draw command's slice of vertices into the renderer's overlay format and queues it
 * with its indices and texture, keeping the command order so that later elements cover earlier
 * ones.
 */
#include "platform/ui/ui_render.h"

#include <span>

#include "platform/render/renderer.h"
#include "platform/ui/draw_list.h"

namespace Engine {


void SubmitUiDrawList(const UiDrawList& list, Renderer& renderer) {
  for (const UiDrawCommand& c : list.commands) {
    std::span<const UiVertex> vertices(list.vertices.data() + c.firstVertex, c.vertexCount);
    std::vector<OverlayVertex> overlay;
    overlay.reserve(vertices.size());
    for (const UiVertex& v : vertices) overlay.push_back(OverlayVertex{v.position, v.uv, v.color});
    // The indices are passed on unshifted, so they have to count from the command's own first
    // vertex, not from the start of the list.
    renderer.AddTriangles(overlay, std::span<const uint32_t>(list.indices.data() + c.firstIndex, c.indexCount),
                          c.texture.get());
  }
}

void RenderUserInterface(Renderer& renderer) {
  static UiDrawList s_list;  // kept between frames so its storage is reused
  BuildUiDrawList(s_list);
  SubmitUiDrawList(s_list, renderer);
}

}  // namespace Engine
