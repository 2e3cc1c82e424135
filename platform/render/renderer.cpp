// Renderer, part one: set-up, the frame's queues and the scene pass.
//   1. Init and Shutdown
//   2. Queues: BeginFrame, Submit, EndFrame
//   3. Scene pass: culling, instance upload, batches
//   4. Uploads of meshes and textures
// Line strips and the 2D overlay are in renderer_flat.cpp.
#include "platform/render/renderer.h"

#include "platform/render/gpu_resources.h"
#include "platform/render/shaders.h"

#include "platform/render/gl.h"
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace Engine {
namespace {

// A run of the frame's order: batches drawn in one call, from order[begin] up to order[end].
struct Run {
  // One past the run's last position in the order; the caller's loop goes on from here.
  size_t end;
  // Sum over the run's batches of the instances left after culling; it can be 0.
  uint32_t instances;
};

// The run that starts at order[begin] and takes each next batch that `joins` the first one; their
// instances lie side by side in the upload because it follows the same order.
template <class Joins>
Run RunFrom(const std::vector<uint32_t>& order, const std::vector<uint32_t>& count, size_t begin, Joins joins) {
  // The first batch belongs to its own run, so the caller's loop moves on by at least one. Counts
  // of 3, 0 and 5 that all join give end = begin + 3 and 8 instances. Later batches are compared
  // with the first one, not with their neighbour. `begin` must be a valid position.
  Run run{begin + 1, count[order[begin]]};
  while (run.end < order.size() && joins(order[begin], order[run.end])) run.instances += count[order[run.end++]];
  return run;
}

// Frustum planes (inward normals in xyz, distance in w) of a view-projection matrix.
struct Frustum {
  glm::vec4 planes[6];

  // Clip space keeps a point while x, y and z lie between -w and w. Row 3 of the matrix yields w
  // and rows 0 to 2 yield x, y and z, so w + x >= 0 becomes the plane r3 + r0, and so on. glm
  // stores columns, hence m[column][row] in `row`.
  explicit Frustum(const glm::mat4& m) {
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
    // Dividing by the normal's length makes the plane's value a distance in world units, which
    // Outside compares with a radius.
    for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
  }

  // A sphere is outside once it lies wholly behind one plane: with radius 2, a centre 1.5 behind
  // is kept and one 2.5 behind is culled. Near a frustum corner an unseen sphere can still pass,
  // which costs a draw but loses nothing visible.
  bool Outside(const glm::vec3& centre, float radius) const {
    for (const glm::vec4& p : planes) {
      if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return true;
    }
    return false;
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// 1. Init and Shutdown

Renderer::Renderer() : m_white(Texture::Solid(glm::vec4(1.0f))) {}

Renderer::~Renderer() { Shutdown(); }

// The shifts make the mix uneven, so exchanging the two pointers does not simply give the same
// hash. Only addresses enter: two materials with equal contents are still different keys.
size_t Renderer::BatchKeyHash::operator()(const BatchKey& k) const noexcept {
  const size_t a = std::hash<const void*>()(k.mesh);
  const size_t b = std::hash<const void*>()(k.material);
  return a ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
}

// Starts with Shutdown, so a repeated call rebuilds everything. m_context is set last: after a
// failure it is still 0, and as Shutdown deletes nothing while it is 0, each failing branch
// deletes the programs compiled before it.
Status Renderer::Init() {
  Shutdown();
  const uint64_t context = Gpu::CurrentContextId();
  if (context == 0) return Status::Fail("no current GL context");
  m_gles = !Gl::IsDesktop();
  Status s = Shaders::Compile(Shaders::SURFACE_VERTEX, Shaders::SURFACE_FRAGMENT, m_gles, m_surfaceProgram);
  if (!s) return Status::Fail("surface shader: " + s.Error());
  s = Shaders::Compile(Shaders::FLAT_VERTEX, Shaders::FLAT_FRAGMENT, m_gles, m_flatProgram);
  if (!s) {
    glDeleteProgram(m_surfaceProgram);
    m_surfaceProgram = 0;
    return Status::Fail("flat shader: " + s.Error());
  }
  s = Shaders::Compile(Shaders::SHADOW_VERTEX, Shaders::SHADOW_FRAGMENT, m_gles, m_shadowProgram);
  if (!s) {
    glDeleteProgram(m_surfaceProgram);
    glDeleteProgram(m_flatProgram);
    m_surfaceProgram = m_flatProgram = 0;
    return Status::Fail("shadow shader: " + s.Error());
  }
  auto loc = [](GLuint program, const char* name) { return glGetUniformLocation(program, name); };
  // The values follow the field order of the struct, so the two must change together. A name the
  // linked program does not use gives -1, which the glUniform calls ignore.
  m_surface = {loc(m_surfaceProgram, "u_viewProjection"), loc(m_surfaceProgram, "u_uvTransform"),
               loc(m_surfaceProgram, "u_texture"),        loc(m_surfaceProgram, "u_colour"),
               loc(m_surfaceProgram, "u_lit"),            loc(m_surfaceProgram, "u_lightDirection"),
               loc(m_surfaceProgram, "u_lightColour"),    loc(m_surfaceProgram, "u_skyColour"),
               loc(m_surfaceProgram, "u_groundColour"),   loc(m_surfaceProgram, "u_cameraPosition"),
               loc(m_surfaceProgram, "u_rim")};
  m_shadowSurface = {loc(m_surfaceProgram, "u_lightViewProjection"), loc(m_surfaceProgram, "u_shadowMap"),
                     loc(m_surfaceProgram, "u_shadowTaps"), loc(m_surfaceProgram, "u_shadowTexel")};
  m_shadowCaster = loc(m_shadowProgram, "u_lightViewProjection");
  m_flat = {loc(m_flatProgram, "u_viewProjection"), loc(m_flatProgram, "u_uvTransform"),
            loc(m_flatProgram, "u_texture"), loc(m_flatProgram, "u_colour")};

  glGenBuffers(1, &m_instanceBuffer);
  glGenVertexArrays(1, &m_flatArray);
  glGenBuffers(1, &m_flatVertexBuffer);
  glGenBuffers(1, &m_flatIndexBuffer);
  // The vertex array records the index buffer binding, so that buffer is bound while the array is.
  // The vertex buffer is recorded by each glVertexAttribPointer call instead.
  glBindVertexArray(m_flatArray);
  glBindBuffer(GL_ARRAY_BUFFER, m_flatVertexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_flatIndexBuffer);
  const GLsizei stride = sizeof(FlatVertex);
  glEnableVertexAttribArray(Shaders::POSITION);
  glVertexAttribPointer(Shaders::POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(FlatVertex, position)));
  glEnableVertexAttribArray(Shaders::FLAT_UV);
  glVertexAttribPointer(Shaders::FLAT_UV, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, uv)));
  glEnableVertexAttribArray(Shaders::FLAT_COLOUR);
  glVertexAttribPointer(Shaders::FLAT_COLOUR, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(FlatVertex, colour)));
  // Unbound so that a later index buffer binding cannot change this array.
  glBindVertexArray(0);

  m_context = context;
  m_maxDrawCalls = 0;
  return Status::Ok();
}

// GL names are deleted only while the context that made them is current, because in another
// context the same numbers may belong to other objects; otherwise they are just forgotten. The
// delete calls ignore 0, so a shadow map that was never made needs no test.
void Renderer::Shutdown() {
  if (m_context != 0 && Gpu::CurrentContextId() == m_context) {
    glDeleteProgram(m_surfaceProgram);
    glDeleteProgram(m_flatProgram);
    glDeleteProgram(m_shadowProgram);
    glDeleteTextures(1, &m_shadowMap);
    glDeleteFramebuffers(1, &m_shadowFramebuffer);
    glDeleteBuffers(1, &m_instanceBuffer);
    glDeleteVertexArrays(1, &m_flatArray);
    glDeleteBuffers(1, &m_flatVertexBuffer);
    glDeleteBuffers(1, &m_flatIndexBuffer);
  }
  m_shadowProgram = m_shadowMap = m_shadowFramebuffer = 0;
  // Size 0 makes RenderShadowMap allocate its storage again after the next Init.
  m_shadowSize = 0;
  m_surfaceProgram = m_flatProgram = m_instanceBuffer = m_flatArray = m_flatVertexBuffer = m_flatIndexBuffer = 0;
  m_context = 0;
}

// ---------------------------------------------------------------------------------------------
// 2. Queues

void Renderer::BeginFrame(glm::ivec2 screenSize, std::optional<uint32_t> target) {
  m_screenSize = glm::max(screenSize, glm::ivec2(1));
  m_target = target;
  // Batches are emptied but not destroyed, so their instance vectors keep their capacity. The mesh
  // and material pointers left in them are not read again until Submit overwrites them.
  for (size_t i = 0; i < m_batchCount; ++i) m_batches[i].instances.clear();
  m_batchCount = 0;
  m_batchIndex.clear();
  // A submitted key is made from references, so it does not equal this one and the frame's first
  // Submit does a full lookup.
  m_lastKey = {nullptr, nullptr};
  m_lines.clear();
  m_linePoints.clear();
  m_lineWidths.clear();
  m_overlayVertices.clear();
  m_overlayIndices.clear();
  m_overlayRuns.clear();
  m_stats = {};
  if (IsReady()) Gpu::DrainDeletes();
}

void Renderer::Submit(const Mesh& mesh, const Material& material, const glm::mat4& model, const glm::vec4& colour) {
  // The batch keeps addresses, not copies, so mesh and material must live until the frame's last
  // RenderScene. Submitting A, B, A gives two batches, A with two instances; repeats in a row skip
  // the lookup through m_lastKey. A batch's index follows its first submission, which later
  // decides the order of transparent ones.
  const BatchKey key{&mesh, &material};
  if (!(key == m_lastKey)) {
    auto [it, inserted] = m_batchIndex.try_emplace(key, static_cast<uint32_t>(m_batchCount));
    if (inserted) {
      // The vector grows only when a frame needs more batches than there are; otherwise an emptied
      // one is reused.
      if (m_batchCount == m_batches.size()) m_batches.emplace_back();
      Batch& b = m_batches[m_batchCount++];
      b.mesh = &mesh;
      b.material = &material;
    }
    m_lastKey = key;
    m_lastBatch = it->second;
  }
  m_batches[m_lastBatch].instances.push_back({model, colour});
}

// The count covers all cameras of the frame, since BeginFrame resets the statistics and
// RenderScene does not. Shadow draws are counted apart and do not enter it.
void Renderer::EndFrame() { m_maxDrawCalls = std::max(m_maxDrawCalls, m_stats.drawCalls); }

// ---------------------------------------------------------------------------------------------
// 3. Scene pass

void Renderer::RenderScene(const CameraView& sceneCamera) {
  // The queues are read but not consumed, so one frame can draw them through several cameras; each
  // call culls and uploads afresh for its own view.
  if (!IsReady()) return;
  CameraView camera = sceneCamera;
  camera.SetScreenSize(m_screenSize);
  const Rect r = camera.PixelRect();
  // Both edges are rounded and the size is their difference, so neighbouring viewports meet
  // without gap or overlap: edges at 0, 360.5 and 721 become 0, 361 and 721, widths 361 and 360.
  const GLint x = static_cast<GLint>(std::lround(r.position.x)), y = static_cast<GLint>(std::lround(r.position.y));
  const GLsizei w = static_cast<GLsizei>(std::lround(r.Max().x)) - x;
  const GLsizei h = static_cast<GLsizei>(std::lround(r.Max().y)) - y;
  if (w <= 0 || h <= 0) return;
  glViewport(x, y, w, h);
  // glClear ignores the viewport but obeys the scissor, which keeps the clear inside this camera's
  // rectangle.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  // glClear obeys the write masks too; with one left off, old depth or colour would survive it.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  switch (camera.GetClearMode()) {
    case CameraView::ClearMode::COLOUR: {
      const glm::vec4& c = camera.ClearColour();
      glClearColor(c.r, c.g, c.b, c.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraView::ClearMode::DEPTH_ONLY: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraView::ClearMode::NOTHING: break;
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // A mirrored view reverses the winding of triangles on screen, so the front face is switched or
  // culling would remove the wrong side.
  glFrontFace(camera.Mirrored() ? GL_CW : GL_CCW);

  // Cull into one upload, batch after batch; opaque batches first, then transparent ones in
  // submission order. Opaque batches are grouped by mesh and then by how their material draws, so
  // batches of one mesh whose materials differ only in colour lie side by side and are drawn in
  // one call (the material's colour travels in each instance's colour), and the shadow casters of
  // one mesh in one call too.
  std::vector<uint32_t> order(m_batchCount);
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    const Material& ma = *m_batches[a].material;
    const Material& mb = *m_batches[b].material;
    if (ma.Transparent() != mb.Transparent()) return !ma.Transparent();
    // Transparent batches compare as equal, and the stable sort then leaves them as submitted.
    if (ma.Transparent()) return false;
    return DrawOrder(m_batches[a]) < DrawOrder(m_batches[b]);
  });
  const Frustum frustum(camera.ViewProjection());
  m_upload.clear();
  std::vector<uint32_t> first(m_batchCount), count(m_batchCount);
  for (uint32_t bi : order) {
    const Batch& batch = m_batches[bi];
    // `first` and `count` are indexed by batch, not by position in the order. A fully culled batch
    // still gets a valid start, with a count of 0.
    first[bi] = static_cast<uint32_t>(m_upload.size());
    const glm::vec4 centre(batch.mesh->BoundsCentre(), 1.0f);
    const float radius = batch.mesh->BoundsRadius();
    const glm::vec4 tint = batch.material->Colour();
    for (const Instance& inst : batch.instances) {
      const glm::mat4& m = inst.model;
      // The largest squared column length gives a radius that covers uneven scaling, as long as
      // the matrix has no shear: scales 1, 2 and 3 give 9, so a radius of 0.5 becomes 1.5.
      const float scale2 = std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                                     glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))});
      if (frustum.Outside(glm::vec3(m * centre), radius * std::sqrt(scale2))) {
        ++m_stats.culled;
        continue;
      }
      m_upload.push_back({inst.model, inst.colour * tint});
    }
    count[bi] = static_cast<uint32_t>(m_upload.size()) - first[bi];
  }
  if (!m_upload.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
    // A fresh store every frame: the driver need not wait for last frame's draws to finish.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_upload.size() * sizeof(Instance)), m_upload.data(),
                 GL_STREAM_DRAW);
  }

  // Must follow the upload, because the shadow pass draws the same slices of the instance buffer.
  // It changes viewport, scissor and front face, which are put back when it has run.
  const bool shadows = RenderShadowMap(camera, order, first, count);
  if (shadows) {
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glFrontFace(camera.Mirrored() ? GL_CW : GL_CCW);
  }

  glUseProgram(m_surfaceProgram);
  glUniformMatrix4fv(m_surface.viewProjection, 1, GL_FALSE, glm::value_ptr(camera.ViewProjection()));
  glUniformMatrix4fv(m_shadowSurface.lightViewProjection, 1, GL_FALSE, glm::value_ptr(m_lightViewProjection));
  glUniform1i(m_shadowSurface.map, 1);
  // Indexed by the numeric value of ShadowQuality, so the enumerators and these four entries must
  // stay in step. Without a rendered map 0 is sent, whatever the setting.
  static constexpr int TAPS[] = {0, 1, 4, 9};
  glUniform1i(m_shadowSurface.taps, shadows ? TAPS[static_cast<size_t>(m_lighting.shadows)] : 0);
  // Width of one texel in texture coordinates, 1/2048 for the larger map; 0 while no map exists,
  // which avoids a division by zero.
  glUniform1f(m_shadowSurface.texel, m_shadowSize > 0 ? 1.0f / static_cast<float>(m_shadowSize) : 0.0f);
  if (shadows) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_shadowMap);
    glActiveTexture(GL_TEXTURE0);
  }
  glUniform1i(m_surface.texture, 0);
  const Lighting& l = m_lighting;
  // A zero vector cannot be normalised, so the light then points straight down. RenderShadowMap
  // uses the same fallback, so shading and shadows agree.
  const glm::vec3 dir = glm::length(l.direction) > 0.0f ? glm::normalize(l.direction) : glm::vec3(0, -1, 0);
  glUniform3fv(m_surface.lightDirection, 1, glm::value_ptr(dir));
  glUniform3fv(m_surface.lightColour, 1, glm::value_ptr(l.colour));
  glUniform3fv(m_surface.skyColour, 1, glm::value_ptr(l.skyColour));
  glUniform3fv(m_surface.groundColour, 1, glm::value_ptr(l.groundColour));
  const glm::vec3 eye = camera.Position();
  glUniform3fv(m_surface.cameraPosition, 1, glm::value_ptr(eye));
  glUniform1f(m_surface.rim, l.rim);

  glDisable(GL_BLEND);
  bool linesDrawn = false;
  for (size_t i = 0; i < order.size();) {
    const Batch& batch = m_batches[order[i]];
    // Lines go after the opaque batches and before the first transparent one, so transparent
    // surfaces blend over them. The surface program is bound again afterwards because DrawRun sets
    // uniforms in whichever program is in use.
    if (batch.material->Transparent() && !linesDrawn) {
      DrawLines(camera);
      linesDrawn = true;
      glUseProgram(m_surfaceProgram);
    }
    // Drawn with this batch: the next ones of the same mesh drawn the same way (not transparent ones).
    const Run run = RunFrom(order, count, i, [&](uint32_t a, uint32_t b) {
      return !m_batches[a].material->Transparent() && m_batches[b].mesh == m_batches[a].mesh &&
             SameDrawing(*m_batches[b].material, *m_batches[a].material);
    });
    // A run with every instance culled is not drawn, but the loop still steps past it.
    if (run.instances > 0) DrawRun(batch, first[order[i]], run.instances, static_cast<int>(run.end - i));
    i = run.end;
  }
  // Reached with lines pending when no batch was transparent, which includes a scene with no
  // batches at all.
  if (!linesDrawn) DrawLines(camera);

  glBindVertexArray(0);
  // Puts back the state the pass changed, so the last material or a mirrored camera does not
  // affect what is drawn next.
  glFrontFace(GL_CCW);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, m_screenSize.x, m_screenSize.y);
}

// The surface program must be in use. Culling, blending and depth writes are set in both branches,
// so nothing carries over from the material drawn before.
void Renderer::UseSurfaceMaterial(const Material& material) {
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, EnsureTexture(material.GetTexture().get()));
  const glm::vec2 scale = material.GetTextureScale(), offset = material.GetTextureOffset();
  glUniform4f(m_surface.uvTransform, scale.x, scale.y, offset.x, offset.y);
  glUniform4f(m_surface.colour, 1.0f, 1.0f, 1.0f, 1.0f);  // the material's colour is in each instance's
  glUniform1f(m_surface.lit, material.Unlit() ? 0.0f : 1.0f);
  if (material.DoubleSided()) glDisable(GL_CULL_FACE);
  else glEnable(GL_CULL_FACE);
  if (material.Transparent()) {
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that it adds up as coverage: source alpha 0.5 over an opaque
    // target gives 0.5 + 1 x 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is still tested but not written, so a transparent surface does not hide another one
    // drawn after it and lying behind it.
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
}

// The fields run from most to least significant. Unlit comes right after sidedness and mesh, so
// the lit batches of a mesh are neighbours for the shadow pass; the texture and its transform then
// bring together batches that SameDrawing accepts. Addresses serve only to group, and the
// material's own breaks ties.
Renderer::DrawKey Renderer::DrawOrder(const Batch& batch) {
  const Material& m = *batch.material;
  const glm::vec2 scale = m.GetTextureScale(), offset = m.GetTextureOffset();
  return {m.DoubleSided(), reinterpret_cast<uintptr_t>(batch.mesh), m.Unlit(), reinterpret_cast<uintptr_t>(m.GetTexture().get()),
          scale.x, scale.y, offset.x, offset.y, reinterpret_cast<uintptr_t>(&m)};
}

// A run is drawn with its first batch's material, so each property UseSurfaceMaterial reads must
// be compared here, or the other batches would take the wrong one. A new property belongs in
// DrawOrder as well, or matching batches may not end up side by side.
bool Renderer::SameDrawing(const Material& a, const Material& b) {
  return a.Transparent() == b.Transparent() && a.DoubleSided() == b.DoubleSided() && a.Unlit() == b.Unlit() &&
         a.GetTexture() == b.GetTexture() && a.GetTextureScale() == b.GetTextureScale() &&
         a.GetTextureOffset() == b.GetTextureOffset();
}

// `batch` is the first of the run and supplies mesh and material for all of it; `batches` only
// feeds the statistics. A mesh without indices yields no vertex array and is neither drawn nor
// counted.
void Renderer::DrawRun(const Batch& batch, uint32_t firstInstance, uint32_t count, int batches) {
  const uint32_t vao = EnsureMesh(*batch.mesh);
  if (vao == 0) return;
  UseSurfaceMaterial(*batch.material);
  glBindVertexArray(vao);
  BindInstances(firstInstance);
  glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->Gpu().indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(count));
  ++m_stats.drawCalls;
  m_stats.batches += batches;
  m_stats.instances += static_cast<int>(count);
  // Widened to 64 bits before the multiplication: 12 indices and 100 instances count as 400
  // triangles.
  m_stats.triangles += static_cast<int64_t>(batch.mesh->Gpu().indexCount / 3) * count;
}

void Renderer::BindInstances(uint32_t firstInstance) {
  // Attribute pointers are stored in the bound vertex array, so the mesh's array must be bound
  // before this call. They also record the buffer bound here, so this line has to come before
  // them.
  glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
  // GLES 3.0 has no base instance, so the instance attributes are pointed at the batch's slice.
  const size_t base = static_cast<size_t>(firstInstance) * sizeof(Instance);
  // A mat4 attribute takes four consecutive locations, one column in each, 16 bytes apart.
  for (uint32_t c = 0; c < 4; ++c) {
    glVertexAttribPointer(Shaders::MODEL_COLUMN_0 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, model) + c * sizeof(glm::vec4)));
  }
  glVertexAttribPointer(Shaders::INSTANCE_COLOUR, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        reinterpret_cast<void*>(base + offsetof(Instance, colour)));
}

// The key light's view: an orthographic box along the light around what the camera sees of the
// ground up to the shadow distance, snapped to whole texels so still shadows do not crawl.
bool Renderer::RenderShadowMap(const CameraView& camera, const std::vector<uint32_t>& order,
                               const std::vector<uint32_t>& first, const std::vector<uint32_t>& count) {
  if (m_lighting.shadows == ShadowQuality::OFF) return false;
  bool casters = false;
  for (uint32_t bi : order) {
    const Material& m = *m_batches[bi].material;
    // Unlit, transparent and fully culled batches cast nothing; with no caster left the whole pass
    // is skipped, its clear included.
    if (count[bi] > 0 && !m.Transparent() && !m.Unlit()) casters = true;
  }
  if (!casters) return false;

  const Rect r = camera.PixelRect();
  const glm::vec3 eye = camera.Position();
  // At least 1, so a zero or negative shadow distance does not collapse the box.
  const float reach = std::max(m_lighting.shadowDistance, 1.0f);
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  // Nine points in a 3 x 3 grid over the viewport, with factors 0, 0.5 and 1 on each axis: i = 5
  // gives (1, 0.5), the middle of the right edge.
  for (int i = 0; i < 9; ++i) {
    const glm::vec2 at = r.position + r.size * glm::vec2(0.5f * static_cast<float>(i % 3), 0.5f * static_cast<float>(i / 3));
    const Ray ray = camera.ScreenPointToRay(at);
    float t = reach;
    // Ends the ray where it meets the ground plane y = 0: from height 10 with direction.y = -0.5
    // that is t = 20. Level and rising rays keep the full reach, and the threshold avoids dividing
    // by almost 0. A start below ground gives a negative t, which the next line clamps to 0.
    if (ray.direction.y < -1e-4f) t = std::min(t, -ray.origin.y / ray.direction.y);
    const glm::vec3 p = ray.origin + ray.direction * std::max(t, 0.0f);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  lo = glm::min(lo, eye * glm::vec3(1, 0, 1));
  hi.y = std::max(hi.y, 3.0f);  // the height objects and flying cubes reach
  lo.y = std::min(lo.y, 0.0f);
  const glm::vec3 centre = (lo + hi) * 0.5f;
  // Half the box's diagonal: a sphere of this radius holds the box whatever the light's direction.
  const float radius = glm::length(hi - lo) * 0.5f;
  const glm::vec3 dir = glm::length(m_lighting.direction) > 0.0f ? glm::normalize(m_lighting.direction) : glm::vec3(0, -1, 0);
  // lookAt needs an up vector that is not parallel to the view, so within about 8 degrees of
  // vertical z replaces y.
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // Standing two radii back puts the sphere at depths of one to three radii, inside the near and
  // far planes at 0.5 and 4. For a radius of 10 it spans 10 to 30, between planes at 5 and 40.
  const glm::mat4 view = glm::lookAt(centre - dir * radius * 2.0f, centre, up);
  const int size = m_lighting.shadows == ShadowQuality::LOW ? 1024 : 2048;
  const float texel = 2.0f * radius / static_cast<float>(size);
  glm::vec4 origin = view * glm::vec4(0, 0, 0, 1);
  const glm::vec2 snap = glm::vec2(origin) - glm::floor(glm::vec2(origin) / texel) * texel;
  const glm::mat4 projection = glm::ortho(-radius - snap.x, radius - snap.x, -radius - snap.y, radius - snap.y,
                                          radius * 0.5f, radius * 4.0f);
  m_lightViewProjection = projection * view;

  // The framebuffer to bind again after the pass: the caller's, or GL's answer (which makes a
  // threaded driver catch up first).
  GLint target = static_cast<GLint>(m_target.value_or(0));
  if (!m_target) glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
  // Storage is allocated on first use and when the quality setting changes the size; the texture
  // and framebuffer names are reused.
  if (m_shadowSize != size) {
    if (m_shadowMap == 0) glGenTextures(1, &m_shadowMap);
    if (m_shadowFramebuffer == 0) glGenFramebuffers(1, &m_shadowFramebuffer);
    glBindTexture(GL_TEXTURE_2D, m_shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A lookup then returns the result of a depth comparison instead of the depth: 1 where the
    // reference is not farther than the stored value, so the point is lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_shadowMap, 0);
    // The framebuffer has no colour attachment, and desktop GL 3.3 can report it incomplete unless
    // the draw and read buffers are NONE.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    // m_shadowSize keeps its old value, so the set-up is tried again on the next call; the
    // caller's framebuffer is already bound again.
    if (!complete) return false;
    m_shadowSize = size;
  }

  glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFramebuffer);
  // The camera's scissor rectangle would otherwise cut both the clear and the casters.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, size, size);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  // The light's view is not mirrored, even when the camera's is.
  glFrontFace(GL_CCW);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Moves the stored depth slightly away from the light, by slope and by a constant, so that lit
  // surfaces do not shadow themselves through limited depth precision.
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(m_shadowProgram);
  glUniformMatrix4fv(m_shadowCaster, 1, GL_FALSE, glm::value_ptr(m_lightViewProjection));
  // Depth alone: every lit opaque batch of a mesh with the same sidedness goes in one call.
  auto caster = [&](uint32_t bi) {
    const Material& m = *m_batches[bi].material;
    return !m.Transparent() && !m.Unlit();
  };
  for (size_t i = 0; i < order.size();) {
    const Batch& batch = m_batches[order[i]];
    if (!caster(order[i])) {
      ++i;
      continue;
    }
    const Run run = RunFrom(order, count, i, [&](uint32_t a, uint32_t b) {
      return caster(b) && m_batches[b].mesh == m_batches[a].mesh &&
             m_batches[b].material->DoubleSided() == m_batches[a].material->DoubleSided();
    });
    // Both are read before `i` moves on, since `first` must be that of the run's first batch.
    const uint32_t start = first[order[i]], instances = run.instances;
    i = run.end;
    const uint32_t vao = instances > 0 ? EnsureMesh(*batch.mesh) : 0;
    if (vao == 0) continue;
    if (batch.material->DoubleSided()) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    glBindVertexArray(vao);
    BindInstances(start);
    glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->Gpu().indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances));
    ++m_stats.shadowDrawCalls;
    m_stats.shadowTriangles += static_cast<int64_t>(batch.mesh->Gpu().indexCount / 3) * instances;
  }
  // Left on, the offset would shift the depths of the scene pass too.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  return true;
}

// ---------------------------------------------------------------------------------------------
// 4. Uploads

uint32_t Renderer::EnsureMesh(const Mesh& mesh) {
  // Two checks decide the work: the context tells whether the GL names belong to this renderer,
  // the version whether the uploaded data is current. An unchanged mesh passes both and costs no
  // GL call.
  Mesh::GpuState& gpu = mesh.Gpu();
  // 0 tells the callers to skip the draw, and no GL names are made for an empty mesh.
  if (mesh.Indices().empty()) return 0;
  if (gpu.context != m_context) {
    // Names of another context (one since closed, or another renderer's) are not ours to reuse.
    Gpu::QueueDelete(gpu.context, Gpu::NameKind::VERTEX_ARRAY, gpu.vertexArray);
    Gpu::QueueDelete(gpu.context, Gpu::NameKind::BUFFER, gpu.vertexBuffer);
    Gpu::QueueDelete(gpu.context, Gpu::NameKind::BUFFER, gpu.indexBuffer);
    gpu = {};
    gpu.context = m_context;
    glGenVertexArrays(1, &gpu.vertexArray);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(Shaders::POSITION);
    glVertexAttribPointer(Shaders::POSITION, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(Shaders::NORMAL);
    glVertexAttribPointer(Shaders::NORMAL, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(Shaders::UV);
    glVertexAttribPointer(Shaders::UV, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    // The model columns and the colour advance once per instance instead of once per vertex;
    // BindInstances sets their pointers before each draw. The loop relies on INSTANCE_COLOUR
    // coming after the four column locations.
    for (uint32_t a = Shaders::MODEL_COLUMN_0; a <= Shaders::INSTANCE_COLOUR; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
  }
  if (gpu.version != mesh.Version()) {
    // Binding the vertex array also brings back its index buffer, which is where the second
    // glBufferData below writes.
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(Vertex)),
                 mesh.Vertices().data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    gpu.version = mesh.Version();
    gpu.indexCount = static_cast<int32_t>(mesh.Indices().size());
  }
  return gpu.vertexArray;
}

uint32_t Renderer::EnsureTexture(const Texture* texture) {
  // A material without a texture samples plain white, so its colour comes through unchanged.
  if (!texture) texture = m_white.get();
  Texture::GpuState& gpu = texture->Gpu();
  if (gpu.context != m_context) {
    Gpu::QueueDelete(gpu.context, Gpu::NameKind::TEXTURE, gpu.name);
    gpu = {};
    gpu.context = m_context;
    glGenTextures(1, &gpu.name);
  }
  glBindTexture(GL_TEXTURE_2D, gpu.name);
  if (gpu.version != texture->Version()) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->Pixels().data());
    const bool linear = texture->GetFilter() == Texture::Filter::LINEAR;
    // The minifying filter set below reads the smaller levels, so they are rebuilt after each
    // upload; without them the texture would be incomplete.
    if (linear) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    // Filter and wrap are applied together with the pixels, so a change to them reaches GL only
    // when the version differs as well.
    const GLint wrap = texture->GetWrap() == Texture::Wrap::REPEAT ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gpu.version = texture->Version();
  }
  return gpu.name;
}

}  // namespace Engine
