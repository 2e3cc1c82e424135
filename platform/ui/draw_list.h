#pragma once
/// The user interface's drawing for one frame: triangles in screen pixels, in drawing order, for
/// the renderer's 2D overlay. Built on demand, so only frames that render pay for it.
///
///   Engine::UiDrawList list;
///   Engine::BuildUiDrawList(list);
///   Engine::SubmitUiDrawList(list, renderer);   // platform/ui/ui_render.h
///
/// Textures are the renderer's CPU-side RGBA textures (bottom row first, v = 0 at the bottom);
/// the renderer uploads them on first use and again when their pixels change.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/texture.h"

namespace Engine {

struct UiVertex {
  glm::vec2 position{0.0f};  ///< Screen pixels, bottom-left origin.
  glm::vec2 uv{0.0f};        ///< Texture coordinates, v = 0 at the bottom.
  glm::vec4 color{1.0f};     ///< Straight (not premultiplied) RGBA, multiplied with the texel.
};

/// A run of triangles sharing one texture (none: plain colour). Indices count from firstVertex.
struct UiDrawCommand {
  std::shared_ptr<const Texture> texture;
  uint32_t firstVertex = 0;
  uint32_t vertexCount = 0;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UiDrawCommand> commands;  ///< In drawing order; later ones draw over earlier ones.
  glm::ivec2 screenSize{0, 0};
  void Clear();
  /// Total area of the triangles in square pixels (for checks and tests).
  double Area() const;
};

/// Lays the canvases out and fills `list` with this frame's user interface.
void BuildUiDrawList(UiDrawList& list);

}  // namespace Engine
