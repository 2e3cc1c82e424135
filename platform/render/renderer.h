#pragma once
/// Draws one frame: the 3D scene through one or more cameras, line strips, then a 2D overlay.
///
///   Engine::Renderer renderer;
///   if (auto r = renderer.Init(); !r) return r;      // a GL context must be current
///   renderer.BeginFrame(context.ScreenSize());
///   renderer.Submit(*cubeMesh, *material, model, colour);  // any number, any order
///   renderer.SubmitLine(points, style);
///   renderer.RenderScene(camera);                    // clears the camera's viewport and draws
///   renderer.AddQuad({{10, 10}, {200, 40}}, {{0, 0}, {1, 1}}, white, labelTexture.get());
///   renderer.RenderOverlay();                        // screen pixels, later over earlier
///   renderer.EndFrame();                             // Stats() now holds the frame's counts
///
/// Submissions that share a mesh and a material are drawn in one instanced call; the per-object
/// model matrix and colour travel in a buffer refilled every frame. Objects outside the camera's
/// view are left out. Meshes, materials and textures passed in must live until EndFrame().

#include "platform/scene/status.h"
#include "platform/render/camera_view.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace Engine {

/// How the key light's shadows are drawn: off, or a shadow map of 1024 (LOW) or 2048 texels a
/// side filtered over 1 (LOW), 4 (MEDIUM) or 9 (HIGH) taps of 2 x 2 texels each.
enum class ShadowQuality : uint8_t { OFF, LOW, MEDIUM, HIGH };

/// The scene's one directional light and its ambient terms.
struct Lighting {
  glm::vec3 direction{-0.35f, -0.85f, 0.4f};    ///< The way the light travels (normalized on use).
  glm::vec3 colour{0.85f, 0.82f, 0.78f};        ///< Direct light (can exceed 1).
  glm::vec3 skyColour{0.5f, 0.52f, 0.58f};      ///< Ambient from above.
  glm::vec3 groundColour{0.26f, 0.24f, 0.23f};  ///< Ambient from below.
  float rim = 0.12f;                            ///< Strength of the edge light (0 turns it off).
  ShadowQuality shadows = ShadowQuality::MEDIUM; ///< Shadows of lit opaque meshes from the light.
  /// Farthest distance from the camera, world units, at which shadows are drawn: the map covers
  /// what the camera sees of the ground (y = 0) up to there.
  float shadowDistance = 30.0f;
};

/// How a line strip looks: width and colour run from the first point to the last.
struct LineStyle {
  float startWidth = 0.1f;                 ///< World units across, at the first point.
  float endWidth = 0.1f;
  glm::vec4 startColour{1.0f};
  glm::vec4 endColour{1.0f};
  const Material* material = nullptr;      ///< Optional: its colour and texture multiply in.
  bool loop = false;                       ///< Joins the last point back to the first.
};

/// One vertex of the 2D overlay, in screen pixels (origin bottom-left).
struct OverlayVertex {
  glm::vec2 position{0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 colour{1.0f};
};

/// Counts of one frame.
struct RenderStats {
  int drawCalls = 0;          ///< GL draw calls issued for the picture (shadow map apart).
  int shadowDrawCalls = 0;    ///< GL draw calls into the shadow map.
  int batches = 0;            ///< Instanced draws of the scene (mesh and material pairs).
  int instances = 0;          ///< Scene objects drawn.
  int64_t triangles = 0;      ///< Scene triangles drawn (lines and overlay apart).
  int64_t shadowTriangles = 0;  ///< Triangles drawn into the shadow map.
  int culled = 0;             ///< Scene objects left out as outside the view.
  int lines = 0;              ///< Line strips drawn.
  int overlayTriangles = 0;   ///< Triangles of the 2D overlay.
};

class Renderer {
public:
  Renderer();
  ~Renderer();  ///< Frees its GL objects when its context is still current.
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Compiles the shaders and makes the buffers in the current context. Fails with the reason.
  Status Init();
  /// Frees the GL objects (the context must be current) and forgets them.
  void Shutdown();
  bool IsReady() const { return m_context != 0; }

  void SetLighting(const Lighting& lighting) { m_lighting = lighting; }
  const Lighting& GetLighting() const { return m_lighting; }

  /// Starts a frame for a surface of `screenSize` pixels: empties the queues and the counts.
  /// `target` is the framebuffer the frame draws into (`RenderContext::TargetFramebuffer`), bound
  /// again after the shadow map's pass; without it the renderer asks GL, which makes a threaded
  /// driver catch up with every queued call first.
  void BeginFrame(glm::ivec2 screenSize, std::optional<uint32_t> target = std::nullopt);
  /// Queues a mesh drawn with a material at a world transform, tinted by `colour`.
  void Submit(const Mesh& mesh, const Material& material, const glm::mat4& model,
              const glm::vec4& colour = glm::vec4(1.0f));
  /// Queues a line strip through world points (fewer than two draws nothing). `widths`, when
  /// given with one entry per point, overrides the style's widths.
  void SubmitLine(std::span<const glm::vec3> points, const LineStyle& style, std::span<const float> widths = {});
  /// Clears the camera's viewport as it asks and draws everything queued through it: opaque
  /// batches, line strips, then transparent batches. Can be called for several cameras.
  void RenderScene(const CameraView& camera);

  /// Queues a screen-space rectangle sampling `uv` of `texture` (none: plain colour).
  void AddQuad(const Rect& pixels, const Rect& uv, const glm::vec4& colour, const Texture* texture = nullptr);
  /// Queues screen-space triangles; indices refer to `vertices` (a bad index drops its triangle).
  void AddTriangles(std::span<const OverlayVertex> vertices, std::span<const uint32_t> indices,
                    const Texture* texture = nullptr);
  /// Draws the queued overlay in submission order over the scene and empties the queue.
  void RenderOverlay();
  /// Ends the frame: Stats() holds its counts.
  void EndFrame();

  /// Counts of the frame being drawn (after EndFrame: of the last frame).
  const RenderStats& Stats() const { return m_stats; }
  /// Highest draw-call count of a frame since Init() or ResetMaxDrawCalls().
  int MaxDrawCalls() const { return m_maxDrawCalls; }
  void ResetMaxDrawCalls() { m_maxDrawCalls = 0; }

private:
  struct Instance {
    glm::mat4 model;
    glm::vec4 colour;
  };
  struct Batch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    std::vector<Instance> instances;
  };
  struct BatchKey {
    const Mesh* mesh;
    const Material* material;
    bool operator==(const BatchKey&) const = default;
  };
  struct BatchKeyHash {
    size_t operator()(const BatchKey& k) const noexcept;
  };
  struct Line {
    uint32_t first;
    uint32_t count;
    bool hasWidths;
    LineStyle style;
  };
  struct FlatVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 colour;
  };
  struct OverlayRun {
    const Texture* texture;
    uint32_t firstIndex;
    uint32_t indexCount;
  };
  struct SurfaceUniforms {
    int viewProjection, uvTransform, texture, colour, lit, lightDirection, lightColour, skyColour, groundColour,
        cameraPosition, rim;
  };
  struct ShadowUniforms {
    int lightViewProjection, map, taps, texel;
  };
  struct FlatUniforms {
    int viewProjection, uvTransform, texture, colour;
  };

  /// Where an opaque batch goes in the frame's order: by sidedness, mesh, lighting, texture, and
  /// last by material, so batches that can share a call lie side by side.
  using DrawKey = std::tuple<bool, uintptr_t, bool, uintptr_t, float, float, float, float, uintptr_t>;
  static DrawKey DrawOrder(const Batch& batch);
  /// Whether batches of these materials draw with the same state but for their colour.
  static bool SameDrawing(const Material& a, const Material& b);
  /// One instanced call for `count` instances from `firstInstance`, standing for `batches` batches.
  void DrawRun(const Batch& batch, uint32_t firstInstance, uint32_t count, int batches);
  /// Draws the shadow casters into the map; false when there is nothing to shadow.
  bool RenderShadowMap(const CameraView& camera, const std::vector<uint32_t>& order,
                       const std::vector<uint32_t>& first, const std::vector<uint32_t>& count);
  void BindInstances(uint32_t firstInstance);
  void DrawLines(const CameraView& camera);
  void UseSurfaceMaterial(const Material& material);
  uint32_t EnsureMesh(const Mesh& mesh);
  uint32_t EnsureTexture(const Texture* texture);
  void DrawFlat(const std::vector<FlatVertex>& vertices, const std::vector<uint32_t>& indices);

  uint64_t m_context = 0;
  bool m_gles = false;
  uint32_t m_surfaceProgram = 0;
  uint32_t m_flatProgram = 0;
  uint32_t m_shadowProgram = 0;
  SurfaceUniforms m_surface{};
  ShadowUniforms m_shadowSurface{};
  int m_shadowCaster = -1;         // u_lightViewProjection of the shadow program
  uint32_t m_shadowMap = 0;        // depth texture
  uint32_t m_shadowFramebuffer = 0;
  int m_shadowSize = 0;
  glm::mat4 m_lightViewProjection{1.0f};
  FlatUniforms m_flat{};
  uint32_t m_instanceBuffer = 0;
  uint32_t m_flatArray = 0;
  uint32_t m_flatVertexBuffer = 0;
  uint32_t m_flatIndexBuffer = 0;
  std::shared_ptr<Texture> m_white;

  Lighting m_lighting;
  glm::ivec2 m_screenSize{1};
  std::vector<Batch> m_batches;  // the first m_batchCount are this frame's
  size_t m_batchCount = 0;
  std::unordered_map<BatchKey, uint32_t, BatchKeyHash> m_batchIndex;
  BatchKey m_lastKey{nullptr, nullptr};
  uint32_t m_lastBatch = 0;
  std::vector<Instance> m_upload;

  std::vector<Line> m_lines;
  std::vector<glm::vec3> m_linePoints;
  std::vector<float> m_lineWidths;
  std::vector<FlatVertex> m_flatVertices;
  std::vector<uint32_t> m_flatIndices;

  std::vector<FlatVertex> m_overlayVertices;
  std::vector<uint32_t> m_overlayIndices;
  std::vector<OverlayRun> m_overlayRuns;

  RenderStats m_stats;
  std::optional<uint32_t> m_target;  // the frame's framebuffer, when the caller said
  int m_maxDrawCalls = 0;
};

}  // namespace Engine
