// Renderer, part two: line strips (camera-facing ribbons) and the 2D overlay. Both are built on
// the CPU into one vertex and index list and drawn with the flat shader.
#include "platform/render/renderer.h"

#include "platform/render/shaders.h"

#include "platform/render/gl.h"
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace Engine {

// Copies the points and the style into the frame's queue, so the caller's spans can go away after
// the call; the material behind the style's pointer is not copied. The ribbon is built later, in
// DrawLines, because its shape depends on the camera.
void Renderer::SubmitLine(std::span<const glm::vec3> points, const LineStyle& style, std::span<const float> widths) {
  if (points.size() < 2) return;
  // A widths span of the wrong length is ignored and the style's widths apply. The strip then gets
  // zeros in m_lineWidths as placeholders, so one `first` indexes both arrays: after a 3-point
  // strip without widths, the next strip starts at 3 in each.
  const bool hasWidths = widths.size() == points.size();
  m_lines.push_back({static_cast<uint32_t>(m_linePoints.size()), static_cast<uint32_t>(points.size()), hasWidths, style});
  m_linePoints.insert(m_linePoints.end(), points.begin(), points.end());
  if (hasWidths) m_lineWidths.insert(m_lineWidths.end(), widths.begin(), widths.end());
  else m_lineWidths.resize(m_linePoints.size(), 0.0f);  // keeps widths aligned with points
}

// Rebuilds the ribbons for this camera in CPU lists, uploads them once, then draws one index range
// per material. The queue is left untouched, so another camera can draw the same strips;
// m_stats.lines counts them again for it.
void Renderer::DrawLines(const CameraView& camera) {
  if (m_lines.empty()) return;
  const glm::vec3 eye = camera.Position();
  m_flatVertices.clear();
  m_flatIndices.clear();
  struct Group {
    const Material* material;
    uint32_t firstIndex;
    uint32_t indexCount;
  };
  std::vector<Group> groups;
  // One draw per material: lines of the same material are gathered whatever their order.
  std::vector<const Material*> materials;
  // Materials keep the order of their first appearance, and strips without a material share the
  // null entry as a group of their own.
  for (const Line& line : m_lines) {
    if (std::find(materials.begin(), materials.end(), line.style.material) == materials.end()) {
      materials.push_back(line.style.material);
    }
  }
  for (const Material* material : materials) {
    Group group{material, static_cast<uint32_t>(m_flatIndices.size()), 0};
    for (const Line& line : m_lines) {
      if (line.style.material != material) continue;
      const glm::vec3* p = m_linePoints.data() + line.first;
      const float* widths = m_lineWidths.data() + line.first;
      // A loop visits its first point twice: 4 points give n = 5, and `point(4)` wraps to point 0,
      // which closes the ribbon.
      const uint32_t n = line.count + (line.style.loop ? 1 : 0);
      auto point = [&](uint32_t i) { return p[i % line.count]; };
      float total = 0.0f;
      for (uint32_t i = 1; i < n; ++i) total += glm::length(point(i) - point(i - 1));
      float along = 0.0f;
      const uint32_t base = static_cast<uint32_t>(m_flatVertices.size());
      for (uint32_t i = 0; i < n; ++i) {
        if (i > 0) along += glm::length(point(i) - point(i - 1));
        // Runs from 0 to 1 by distance, not by point index: points at 0, 1 and 4 along a line get
        // t = 0, 0.25 and 1. If all points coincide the total is 0, and t stays 0 instead of
        // dividing by it.
        const float t = total > 0.0f ? along / total : 0.0f;
        glm::vec3 tangent;
        // The direction comes from the two neighbours. In a loop of 4, both i = 0 and i = 4 use
        // point 1 minus point 3, so the ribbon's ends line up at the seam; an open strip uses its
        // one neighbour at either end.
        if (line.style.loop) tangent = point(i + 1) - point(i + line.count - 1);
        else tangent = point(std::min(i + 1, n - 1)) - point(i > 0 ? i - 1 : 0);
        const glm::vec3 c = point(i);
        // Perpendicular to both the strip and the direction to the eye, which turns the ribbon's
        // flat face to the camera.
        glm::vec3 side = glm::cross(tangent, eye - c);
        // The cross product vanishes when the strip points straight at the eye or the tangent is
        // zero. The camera's up and then right vectors stand in, since normalizing a zero vector
        // would give NaN positions.
        if (glm::dot(side, side) < 1e-12f) side = glm::cross(tangent, camera.Up());
        if (glm::dot(side, side) < 1e-12f) side = camera.Right();
        const float width = line.hasWidths ? widths[i % line.count]
                                           : line.style.startWidth + (line.style.endWidth - line.style.startWidth) * t;
        side = glm::normalize(side) * (width * 0.5f);
        const glm::vec4 colour = line.style.startColour + (line.style.endColour - line.style.startColour) * t;
        m_flatVertices.push_back({c - side, {t, 0.0f}, colour});
        m_flatVertices.push_back({c + side, {t, 1.0f}, colour});
        if (i > 0) {
          // Two vertices per point, so the previous point's pair starts at `a`: with base 0 and i
          // = 2, the quad between vertices 2 to 5 becomes triangles 2, 3, 4 and 3, 5, 4.
          const uint32_t a = base + 2 * (i - 1);
          m_flatIndices.insert(m_flatIndices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
        }
      }
      ++m_stats.lines;
    }
    group.indexCount = static_cast<uint32_t>(m_flatIndices.size()) - group.firstIndex;
    if (group.indexCount > 0) groups.push_back(group);
  }
  if (groups.empty()) return;

  glUseProgram(m_flatProgram);
  glUniformMatrix4fv(m_flat.viewProjection, 1, GL_FALSE, glm::value_ptr(camera.ViewProjection()));
  glUniform1i(m_flat.texture, 0);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own source factor of ONE so that target coverage adds up: 0.5 over an opaque 1
  // stays 0.5 + 0.5 = 1, where SRC_ALPHA would leave 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Ribbons blend without writing depth, so they don't hide what is drawn behind them later.
  glDepthMask(GL_FALSE);
  DrawFlat(m_flatVertices, m_flatIndices);
  for (const Group& g : groups) {
    const Material* m = g.material;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, EnsureTexture(m ? m->GetTexture().get() : nullptr));
    const glm::vec2 scale = m ? m->GetTextureScale() : glm::vec2(1.0f);
    const glm::vec2 offset = m ? m->GetTextureOffset() : glm::vec2(0.0f);
    glUniform4f(m_flat.uvTransform, scale.x, scale.y, offset.x, offset.y);
    const glm::vec4 colour = m ? m->Colour() : glm::vec4(1.0f);
    glUniform4fv(m_flat.colour, 1, glm::value_ptr(colour));
    glBindVertexArray(m_flatArray);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(g.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<size_t>(g.firstIndex) * sizeof(uint32_t)));
    ++m_stats.drawCalls;
  }
  // The depth mask also governs glClear, so leaving it off would keep a later camera from clearing
  // its depth.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Replaces the contents of the shared flat buffers and issues no draw call; callers draw index
// ranges afterwards. Lines and overlay use the same buffers, so each must upload before it draws.
void Renderer::DrawFlat(const std::vector<FlatVertex>& vertices, const std::vector<uint32_t>& indices) {
  // The element buffer binding belongs to the vertex array, so this must come before the index
  // upload below, which names no buffer itself.
  glBindVertexArray(m_flatArray);
  glBindBuffer(GL_ARRAY_BUFFER, m_flatVertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(FlatVertex)), vertices.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STREAM_DRAW);
}

void Renderer::AddQuad(const Rect& pixels, const Rect& uv, const glm::vec4& colour, const Texture* texture) {
  const OverlayVertex v[4] = {
      {pixels.Min(), uv.Min(), colour},
      {{pixels.Max().x, pixels.Min().y}, {uv.Max().x, uv.Min().y}, colour},
      {pixels.Max(), uv.Max(), colour},
      {{pixels.Min().x, pixels.Max().y}, {uv.Min().x, uv.Max().y}, colour},
  };
  // Corners run round the rectangle from its minimum, and both triangles share the diagonal 0 to
  // 2.
  static constexpr uint32_t INDICES[6] = {0, 1, 2, 0, 2, 3};
  AddTriangles(v, INDICES, texture);
}

// Appends to one vertex and index list, shifting the caller's indices by `base`, the number of
// vertices already queued.
void Renderer::AddTriangles(std::span<const OverlayVertex> vertices, std::span<const uint32_t> indices,
                            const Texture* texture) {
  const uint32_t base = static_cast<uint32_t>(m_overlayVertices.size());
  for (const OverlayVertex& v : vertices) m_overlayVertices.push_back({glm::vec3(v.position, 0.0f), v.uv, v.colour});
  // Compares with the last run alone, which preserves submission order: textures A, A, B, A make
  // three runs, not two.
  if (m_overlayRuns.empty() || m_overlayRuns.back().texture != texture) {
    m_overlayRuns.push_back({texture, static_cast<uint32_t>(m_overlayIndices.size()), 0});
  }
  const uint32_t before = static_cast<uint32_t>(m_overlayIndices.size());
  // Leftover indices that don't fill a triangle are ignored: 7 indices yield two triangles.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() || indices[i + 2] >= vertices.size()) continue;
    m_overlayIndices.insert(m_overlayIndices.end(), {base + indices[i], base + indices[i + 1], base + indices[i + 2]});
  }
  m_overlayRuns.back().indexCount += static_cast<uint32_t>(m_overlayIndices.size()) - before;
}

void Renderer::RenderOverlay() {
  // Vertices and empty runs can be queued without any valid triangle, so all three lists are
  // emptied here too.
  if (!IsReady() || m_overlayIndices.empty()) {
    m_overlayVertices.clear();
    m_overlayIndices.clear();
    m_overlayRuns.clear();
    return;
  }
  glViewport(0, 0, m_screenSize.x, m_screenSize.y);
  // With no depth test, submission order alone decides what ends up on top.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(m_flatProgram);
  // Maps pixels to clip space with y upwards: on an 800-pixel-wide screen, x = 400 lands at 0.
  // Overlay vertices have z = 0, inside the -1 to 1 range.
  const glm::mat4 projection = glm::ortho(0.0f, static_cast<float>(m_screenSize.x), 0.0f,
                                          static_cast<float>(m_screenSize.y), -1.0f, 1.0f);
  glUniformMatrix4fv(m_flat.viewProjection, 1, GL_FALSE, glm::value_ptr(projection));
  // Uniforms persist in the program, so the scale, offset and colour of the last line material
  // would otherwise carry over.
  glUniform4f(m_flat.uvTransform, 1.0f, 1.0f, 0.0f, 0.0f);
  glUniform4f(m_flat.colour, 1.0f, 1.0f, 1.0f, 1.0f);
  glUniform1i(m_flat.texture, 0);
  DrawFlat(m_overlayVertices, m_overlayIndices);
  glActiveTexture(GL_TEXTURE0);
  for (const OverlayRun& run : m_overlayRuns) {
    // A run stays empty when its triangles were all dropped for bad indices.
    if (run.indexCount == 0) continue;
    glBindTexture(GL_TEXTURE_2D, EnsureTexture(run.texture));
    glBindVertexArray(m_flatArray);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<size_t>(run.firstIndex) * sizeof(uint32_t)));
    ++m_stats.drawCalls;
    m_stats.overlayTriangles += static_cast<int>(run.indexCount / 3);
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  m_overlayVertices.clear();
  m_overlayIndices.clear();
  m_overlayRuns.clear();
}

}  // namespace Engine
