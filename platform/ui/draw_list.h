#pragma once
/// The user interface's drawing for one frame: triangles in screen pixels, in drawing order, for
/// the renderer's 2D overlay. Built on demand (only frames that render pay for it).
///
///   Engine::UiDrawList list;
///   Engine::BuildUiDrawList(list);
///   for (const Engine::UiDrawCommand& c : list.commands) ... c.texture, c.firstIndex, c.indexCount

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/input/screen.h"
#include "platform/ui/rect_transform.h"

namespace Engine {

/// RGBA pixels (8 bits a channel, the top row first, as images are stored)
/// kept in memory so the renderer can upload them. `id` is unique per texture for the process;
/// `version` grows whenever the pixels change, so the renderer re-uploads.
struct UiTexture {
  uint64_t id = 0;
  uint64_t version = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  ///< width * height * 4 bytes, the first row is the top of the image.
  /// A new texture with a fresh id.
  static std::shared_ptr<UiTexture> Create(int width, int height, std::vector<uint8_t> rgba);
};

struct UiVertex {
  glm::vec2 position;  ///< Screen pixels, bottom-left origin.
  glm::vec2 uv;        ///< Texture coordinates: (0, 0) the top-left texel row's left, v grows down.
  glm::vec4 color;     ///< Straight (not premultiplied) RGBA, multiplied with the texel.
};

/// A run of triangles sharing one texture (none: plain colour, sample as white).
struct UiDrawCommand {
  std::shared_ptr<const UiTexture> texture;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UiDrawCommand> commands;  ///< In drawing order; later ones draw over earlier ones.
  glm::ivec2 screenSize{0, 0};
  void Clear();
  /// Total area of the triangles in square pixels (tests and checks).
  double Area() const;
};

/// Adds geometry for one graphic: points in the graphic's own space (canvas units), mapped to
/// pixels, with the graphic's colour times its groups' alpha.
class UiMeshBuilder {
public:
  UiMeshBuilder(UiDrawList& list, const Affine2D& toScreen, glm::vec4 tint,
                std::shared_ptr<const UiTexture> texture);
  /// One triangle; uv per corner.
  void Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 uva, glm::vec2 uvb, glm::vec2 uvc);
  /// A quad from corners lower-left, upper-left, upper-right, lower-right with matching uvs.
  void Quad(const std::array<glm::vec2, 4>& corners, const std::array<glm::vec2, 4>& uvs);
  /// An axis-aligned rectangle with uvs from `uv` (x, y the top-left corner in texture space).
  void RectQuad(const Rect& rect, const Rect& uv);

private:
  uint32_t Vertex(glm::vec2 p, glm::vec2 uv);
  void Index(uint32_t i);
  UiDrawList& m_list;
  Affine2D m_toScreen;
  glm::vec4 m_tint;
  std::shared_ptr<const UiTexture> m_texture;
};

/// Lays the canvases out and fills `list` with this frame's user interface.
void BuildUiDrawList(UiDrawList& list);

}  // namespace Engine
