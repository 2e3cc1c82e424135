// The usage blocks at the top of the render headers, compiled and run as they are written there.
// Each block sits verbatim between BEGIN and END markers naming its header; only the scaffolding
// around it (the objects and values a block takes as given) is added here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include <glm/gtc/quaternion.hpp>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/camera_view.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_context.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/scene/log.h"
#include "platform/testing/test_world.h"
#include "tests/platform/scene/header_examples.h"

namespace HeaderExamples {
namespace {

TEST(RenderHeaderExamplesTest, EveryBlockHereIsTheOneItsHeaderShows) {
  EXPECT_EQ(BlocksMissingFromHeaders(CONVEYOR_SOURCE_DIR, "tests/platform/render/header_examples_test.cpp", "platform/render"),
            std::vector<std::string>{});
}

// Runs a block in a fresh temporary folder, so files it names land nowhere else.
class InTemporaryFolder {
public:
  InTemporaryFolder() : m_previous(std::filesystem::current_path()) {
    m_folder = std::filesystem::temp_directory_path() / ("render_examples_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_folder);
    std::filesystem::current_path(m_folder);
  }
  ~InTemporaryFolder() {
    std::filesystem::current_path(m_previous);
    std::filesystem::remove_all(m_folder);
  }
  const std::filesystem::path& Folder() const { return m_folder; }

private:
  std::filesystem::path m_previous;
  std::filesystem::path m_folder;
};

TEST(RenderHeaderExamplesTest, CameraViewTurnsTheScreenCentreIntoARayTowardsTheTarget) {
  // BEGIN camera_view.h
  const glm::vec3 eye{0, 8, -6}, target{0, 0, 2};
  Engine::CameraView camera;
  camera.SetPose(eye, glm::quatLookAtLH(glm::normalize(target - eye), {0, 1, 0}));
  camera.SetScreenSize({720, 1280});
  Engine::Ray ray = camera.ScreenPointToRay({360, 640});
  // END camera_view.h
  EXPECT_NEAR(glm::distance(ray.origin, eye), 0.0f, 1.0f);  // on the near plane, just ahead of the eye
  EXPECT_NEAR(glm::dot(ray.direction, glm::normalize(target - eye)), 1.0f, 1e-4f);
}

TEST(RenderHeaderExamplesTest, CameraMainCastsARayThroughThePointer) {
  Engine::TestWorld world;
  auto cameraObject = Engine::GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->AddComponent<Engine::Camera>();
  // BEGIN camera.h
  Engine::Ref<Engine::Camera> camera = Engine::Camera::Main();
  Engine::Ray ray = camera->ScreenPointToRay(Engine::Input::PointerPosition());
  // END camera.h
  EXPECT_EQ(camera, cameraObject->GetComponent<Engine::Camera>());
  EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-4f);
}

TEST(RenderHeaderExamplesTest, MeshCubeIsBuiltAndAMissingObjFileFailsNamingIt) {
  // BEGIN mesh.h
  auto cube = Engine::Mesh::Cube();              // edge 1, centred on the origin
  Engine::Result<std::shared_ptr<Engine::Mesh>> rock = Engine::Mesh::LoadObj("assets/Models/rock.obj");
  // END mesh.h
  EXPECT_FALSE(cube->Vertices().empty());
  ASSERT_FALSE(rock);  // no such file beside the test
  EXPECT_NE(rock.Error().find("rock.obj"), std::string::npos) << rock.Error();
}

TEST(RenderHeaderExamplesTest, TextureStripesAreMadeAndAMissingFileIsReported) {
  InTemporaryFolder folder;
  Engine::LogCapture log;
  // BEGIN texture.h
  auto stripes = Engine::Texture::Stripes(64, 8, {0.2f, 0.2f, 0.2f, 1}, {0.3f, 0.3f, 0.3f, 1});
  Engine::Result<std::shared_ptr<Engine::Texture>> loaded = Engine::Texture::Load("assets/Textures/belt.png");
  if (!loaded) Engine::Log::Error(loaded.Error());   // names the file
  // END texture.h
  EXPECT_EQ(stripes->Width(), 64);
  EXPECT_FALSE(loaded);
  EXPECT_TRUE(log.Contains("belt.png"));
}

TEST(RenderHeaderExamplesTest, MaterialScrollsItsStripes) {
  const glm::vec4 dark{0.2f, 0.2f, 0.2f, 1.0f}, light{0.35f, 0.35f, 0.35f, 1.0f};
  const float position = 0.25f;
  // BEGIN material.h
  auto belt = std::make_shared<Engine::Material>("Belt");
  belt->SetTexture(Engine::Texture::Stripes(64, 8, dark, light));
  belt->SetTextureOffset("_MainTex", {0.0f, position});   // scrolls the stripes
  // END material.h
  EXPECT_EQ(belt->GetTextureOffset(), glm::vec2(0.0f, position));
}

TEST(RenderHeaderExamplesTest, MeshRendererAndLineRendererTakeTheirData) {
  Engine::TestWorld world;
  auto object = Engine::GameObject::Create("Drawn");
  auto golden = std::make_shared<Engine::Material>("Golden");
  // BEGIN mesh_renderer.h
  auto r = object->AddComponent<Engine::MeshRenderer>();
  r->SetMesh(Engine::Mesh::Cube());
  r->SetMaterial(golden);            // shared: later changes to `golden` show on every user
  // END mesh_renderer.h
  EXPECT_EQ(r->GetMaterial(), golden);

  const std::vector<glm::vec3> points{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  // BEGIN line_renderer.h
  auto line = object->AddComponent<Engine::LineRenderer>();
  line->SetPositions(points);                 // world space unless m_useWorldSpace is false
  line->SetWidthCurve([](float t) { return 0.2f * (1.0f - t); });
  // END line_renderer.h
}

TEST(RenderHeaderExamplesTest, RenderContextOpensHeadlessAndTakesAScreenshot) {
  InTemporaryFolder folder;
  // BEGIN render_context.h
  Engine::RenderContext context;
  if (auto r = context.Open({.headless = true}); !r) Engine::Log::Warning(r.Error());  // run without rendering
  // END render_context.h
  if (!context.IsOpen()) GTEST_SKIP() << "no headless GL context on this machine";
  // BEGIN render_context.h (frame)
  context.BindTarget();                            // then draw the frame into it
  if (auto r = context.Screenshot("shot.png"); !r) Engine::Log::Error(r.Error());
  context.Present();
  // END render_context.h (frame)
  EXPECT_TRUE(std::filesystem::exists(folder.Folder() / "shot.png"));
}

// The renderer's block returns its Init failure, as a caller's own start-up would.
Engine::Status DrawOneFrame(Engine::RenderContext& context, const Engine::CameraView& camera,
                            const std::shared_ptr<Engine::Texture>& labelTexture, Engine::RenderStats& stats) {
  auto cubeMesh = Engine::Mesh::Cube();
  auto material = std::make_shared<Engine::Material>("Plain");
  const glm::mat4 model(1.0f);
  const glm::vec4 colour{1.0f, 0.8f, 0.2f, 1.0f}, white{1.0f};
  const std::vector<glm::vec3> points{{-1, 0, 0}, {1, 0, 0}};
  const Engine::LineStyle style;
  // BEGIN renderer.h
  Engine::Renderer renderer;
  if (auto r = renderer.Init(); !r) return r;      // a GL context must be current
  renderer.BeginFrame(context.ScreenSize());
  renderer.Submit(*cubeMesh, *material, model, colour);  // any number, any order
  renderer.SubmitLine(points, style);
  renderer.RenderScene(camera);                    // clears the camera's viewport and draws
  renderer.AddQuad({{10, 10}, {200, 40}}, {{0, 0}, {1, 1}}, white, labelTexture.get());
  renderer.RenderOverlay();                        // screen pixels, later over earlier
  renderer.EndFrame();                             // Stats() now holds the frame's counts
  // END renderer.h
  stats = renderer.Stats();
  return Engine::Status::Ok();
}

TEST(RenderHeaderExamplesTest, RendererDrawsSceneLinesAndOverlayInOneFrame) {
  Engine::RenderContext context;
  if (auto r = context.Open({.headless = true, .size = {96, 128}}); !r) GTEST_SKIP() << r.Error();
  Engine::CameraView camera;
  camera.LookAt({0, 0, 3}, {0, 0, 0});
  camera.SetScreenSize(context.ScreenSize());
  Engine::RenderStats stats;
  Engine::Status drawn = DrawOneFrame(context, camera, Engine::Texture::Stripes(8, 2, glm::vec4(1), glm::vec4(0)), stats);
  ASSERT_TRUE(drawn) << drawn.Error();
  EXPECT_EQ(stats.instances, 1);
}

TEST(RenderHeaderExamplesTest, RenderSystemDrawsOnlyRequestedFramesWhenHeadless) {
  Engine::TestWorld world;
  Engine::RenderContext context;
  if (auto r = context.Open({.headless = true, .size = {96, 128}}); !r) GTEST_SKIP() << r.Error();
  const bool headless = true;
  // BEGIN render_system.h
  auto& rendering = world.AddSystem<Engine::RenderSystem>(&context);   // context may be null
  if (auto r = rendering.Init(); !r) Engine::Log::Warning(r.Error());  // draws nothing, runs on
  rendering.SetRenderEveryFrame(!headless);  // headless: rendering.RequestFrame() before a screenshot
  // END render_system.h
  ASSERT_TRUE(rendering.IsReady());
  world.Step(1);
  EXPECT_FALSE(rendering.RenderedLastFrame());
  rendering.RequestFrame();
  world.Step(1);
  EXPECT_TRUE(rendering.RenderedLastFrame());
}

}  // namespace
}  // namespace HeaderExamples
