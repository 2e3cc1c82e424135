/*
 * Turns the world's enabled renderers into one frame: they are queued once, then drawn once for
 * each camera. Init prepares the renderer in an open context, and Render skips its work until the
 * renderer is ready. Order matters within a frame: cube forms refresh before meshes are queued,
 * one judging camera picks the detail levels, forms and lines follow, and then the cameras draw
 * the same queues in turn. Overlay passes queue their 2D geometry last, just before it is drawn.
 */
#include "platform/render/render_system.h"

#include "platform/render/camera.h"
#include "platform/render/cube_form_renderer.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/component_type.h"
#include "platform/scene/transform.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace Engine {

RenderSystem::RenderSystem(RenderContext* context) : m_context(context) {}

// The context may be null or closed, so both are tested before GL is touched; the renderer's
// set-up then needs it current on this thread.
Status RenderSystem::Init() {
  if (!m_context || !m_context->IsOpen()) return Status::Fail("no GL context to render into");
  m_context->MakeCurrent();
  return m_renderer.Init();
}

void RenderSystem::Render() {
  m_renderedLastFrame = false;
  const bool wanted = m_everyFrame || m_requested;
  // Cleared before the checks below, so a request made while the context is closed is dropped, not
  // kept for later.
  m_requested = false;
  if (!wanted || !IsReady() || !m_context || !m_context->IsOpen()) return;

  m_context->MakeCurrent();
  m_context->BindTarget();
  const glm::ivec2 size = m_context->ScreenSize();
  m_renderer.BeginFrame(size, m_context->TargetFramebuffer());
  // Forms first: a cube that left its form this frame is then drawn on its own below.
  if (m_drawCubeForms)
    for (CubeFormRenderer* form : CubeFormRenderer::AllEnabled()) form->Refresh();
  // Sizes on screen are judged through the main camera (the first by depth without one).
  std::vector<const Camera*> cameras(Camera::AllCameras().begin(), Camera::AllCameras().end());
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->m_depth < b->m_depth; });
  auto judge = Camera::Main();
  if (judge == nullptr && !cameras.empty()) judge = cameras.front();
  glm::mat4 judgeViewProjection(1.0f);
  float pixelsPerUnit = 0.0f;  // on-screen pixels across per world unit at depth 1
  if (judge != nullptr && m_screenSizedDetail) {
    CameraView view = judge->View();
    view.SetScreenSize(size);
    judgeViewProjection = view.ViewProjection();
    // With a projection factor of 2 and a viewport 1000 pixels high, one unit at depth 1 covers
    // 1000 pixels.
    pixelsPerUnit = view.Projection()[1][1] * view.PixelRect().size.y * 0.5f;
  }
  for (const MeshRenderer* r : MeshRenderer::AllEnabled()) {
    if (!r->m_mesh || !r->m_material || (m_drawCubeForms && r->InCubeForm())) continue;
    const glm::mat4& model = r->GetTransform().LocalToWorld();
    const Mesh* mesh = r->m_mesh.get();
    if (pixelsPerUnit > 0.0f && !mesh->DetailLevels().empty()) {
      const glm::vec4 centre = model * glm::vec4(mesh->BoundsCentre(), 1.0f);
      const float w = (judgeViewProjection * centre).w;
      const Mesh::DetailSpan span = mesh->GetDetailSpan();
      float scale = 0.0f;
      for (int axis = 0; axis < 3; ++axis)
        if (span.axes[axis]) scale = std::max(scale, glm::length(glm::vec3(model[axis])));
      // Extent 1, scale 2, 1000 pixels per unit and w = 10 ask for the level that suits 200
      // pixels. A centre level with or behind the camera (w <= 0) has no such size and keeps the
      // full mesh.
      if (w > 0.0f) mesh = &mesh->ForScreenSize(span.extent * scale * pixelsPerUnit / w);
    }
    m_renderer.Submit(*mesh, *r->m_material, model, r->GetColor());
  }
  if (m_drawCubeForms)
    for (CubeFormRenderer* form : CubeFormRenderer::AllEnabled()) form->Submit(m_renderer);
  for (const LineRenderer* line : LineRenderer::AllEnabled()) line->Submit(m_renderer, m_pointScratch, m_widthScratch);

  if (cameras.empty()) {
    // Nothing looks at the scene: a black frame, so a screenshot shows no stale pixels.
    CameraView blank;
    blank.SetClearColour({0.0f, 0.0f, 0.0f, 1.0f});
    m_renderer.RenderScene(blank);
  }
  for (const Camera* camera : cameras) {
    CameraView view = camera->View();
    view.SetScreenSize(size);
    m_renderer.RenderScene(view);
  }
  for (auto& pass : m_overlayPasses) pass(m_renderer);
  m_renderer.RenderOverlay();
  m_renderer.EndFrame();
  m_renderedLastFrame = true;
}

void RegisterRenderComponents() {
  ComponentRegistry::Register<Camera>();
  ComponentRegistry::Register<MeshRenderer>();
  ComponentRegistry::Register<CubeFormRenderer>();
  ComponentRegistry::Register<LineRenderer>();
}

}  // namespace Engine
