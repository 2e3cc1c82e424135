#pragma once
/// The world's rendering phase: every enabled mesh and line renderer is drawn through every
/// enabled camera (in increasing depth), then the overlay passes (the canvases) draw on top.
///
///   auto& rendering = world.AddSystem<Engine::RenderSystem>(&context);   // context may be null
///   if (auto r = rendering.Init(); !r) Engine::Log::Warning(r.Error());  // draws nothing, runs on
///   rendering.SetRenderEveryFrame(!headless);  // headless: rendering.RequestFrame() before a screenshot
///
/// The system binds the context's surface and leaves the finished frame there: the program takes
/// its screenshot and presents it after World::Frame() returns.

#include "platform/render/render_context.h"
#include "platform/render/renderer.h"
#include "platform/scene/world.h"

#include <functional>
#include <vector>

namespace Engine {

class RenderSystem : public WorldSystem {
public:
  /// Draws into `context` (not owned); with none, frames are skipped.
  explicit RenderSystem(RenderContext* context);

  /// Prepares the renderer in the context. Fails with the reason; the system then draws nothing.
  Status Init();
  bool IsReady() const { return m_renderer.IsReady(); }

  /// True (default): draw every frame. False: draw only frames asked for with RequestFrame().
  void SetRenderEveryFrame(bool everyFrame) { m_everyFrame = everyFrame; }
  /// Draws the current frame even when not drawing every frame.
  void RequestFrame() { m_requested = true; }
  /// Whether the last frame was drawn.
  bool RenderedLastFrame() const { return m_renderedLastFrame; }

  /// True (default): cube forms draw as their outer surface. False: every cube draws as its own
  /// box, the way to compare the two.
  void SetDrawCubeForms(bool forms) { m_drawCubeForms = forms; }
  bool DrawsCubeForms() const { return m_drawCubeForms; }
  /// True (default): meshes with detail levels draw the one that fits their size on screen
  /// through the main camera. False: always the full mesh.
  void SetScreenSizedDetail(bool sized) { m_screenSizedDetail = sized; }

  /// Adds a pass that queues 2D overlay geometry after the scene (in the order passes were added).
  void AddOverlayPass(std::function<void(Renderer&)> pass) { m_overlayPasses.push_back(std::move(pass)); }

  Renderer& GetRenderer() { return m_renderer; }
  /// Highest draw-call count of one frame so far.
  int MaxDrawCalls() const { return m_renderer.MaxDrawCalls(); }

  void Render() override;

private:
  RenderContext* m_context;
  Renderer m_renderer;
  bool m_everyFrame = true;
  bool m_requested = false;
  bool m_renderedLastFrame = false;
  bool m_drawCubeForms = true;
  bool m_screenSizedDetail = true;
  std::vector<std::function<void(Renderer&)>> m_overlayPasses;
  std::vector<glm::vec3> m_pointScratch;
  std::vector<float> m_widthScratch;
};

/// Registers the render components (Camera, MeshRenderer, CubeFormRenderer, LineRenderer) for asset files.
void RegisterRenderComponents();

}  // namespace Engine
