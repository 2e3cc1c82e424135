#include "platform/render/renderer.h"

#include "tests/platform/render/gl_test_context.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {
namespace {

using Testing::GlTest;

constexpr glm::vec4 CLEAR{0.0f, 0.0f, 0.0f, 1.0f};

CameraView FrontCamera(float distance = 3.0f) {
  CameraView cam;
  cam.LookAt({0, 0, distance}, {0, 0, 0});
  cam.SetClearColour(CLEAR);
  return cam;
}

glm::mat4 At(const glm::vec3& p, float scale = 1.0f) {
  return glm::scale(glm::translate(glm::mat4(1.0f), p), glm::vec3(scale));
}

class RendererTest : public GlTest {};

// Batches of one mesh whose materials differ only in colour share one instanced call; a material
// that draws differently (unlit, double-sided) gets its own.
TEST_F(RendererTest, OneMeshDrawsInOneCallPerWayOfDrawingWhateverItsMaterialsColours) {
  auto cube = Mesh::Cube();
  std::vector<std::unique_ptr<Material>> materials;
  for (int i = 0; i < 8; ++i) materials.push_back(std::make_unique<Material>("m" + std::to_string(i)));
  CameraView cam;
  cam.LookAt({0, 60, 60}, {0, 0, 0});
  m_renderer.BeginFrame(m_context->ScreenSize());
  for (int i = 0; i < 5000; ++i) {
    const glm::vec3 p(static_cast<float>(i % 50) - 25.0f, 0.0f, static_cast<float>(i / 50) * 0.5f - 25.0f);
    m_renderer.Submit(*cube, *materials[(i * 7) % 8], At(p, 0.4f), glm::vec4(1.0f));
  }
  // Behind the camera: submitted but never drawn.
  m_renderer.Submit(*cube, *materials[0], At({0, 60, 80}));
  m_renderer.RenderScene(cam);
  m_renderer.EndFrame();
  EXPECT_EQ(m_renderer.Stats().batches, 8);
  EXPECT_EQ(m_renderer.Stats().drawCalls, 1);
  EXPECT_EQ(m_renderer.Stats().shadowDrawCalls, 1);
  EXPECT_EQ(m_renderer.Stats().instances, 5000);
  EXPECT_EQ(m_renderer.Stats().culled, 1);
  EXPECT_EQ(m_renderer.MaxDrawCalls(), 1);

  // The next frame counts afresh; the maximum stays.
  materials[3]->SetUnlit(true);
  materials[5]->SetDoubleSided(true);
  m_renderer.BeginFrame(m_context->ScreenSize());
  for (int i = 0; i < 8; ++i) m_renderer.Submit(*cube, *materials[static_cast<size_t>(i)], At({static_cast<float>(i), 0, 0}));
  m_renderer.RenderScene(cam);
  m_renderer.EndFrame();
  EXPECT_EQ(m_renderer.Stats().batches, 8);
  EXPECT_EQ(m_renderer.Stats().drawCalls, 3);        // six plain, one unlit, one double-sided
  EXPECT_EQ(m_renderer.Stats().shadowDrawCalls, 2);  // the unlit one casts nothing
  EXPECT_EQ(m_renderer.MaxDrawCalls(), 3);
}

// In one call, each instance still shows its own material's colour times its own tint.
TEST_F(RendererTest, CubesOfSeveralColoursInOneCallKeepTheirColours) {
  auto cube = Mesh::Cube();
  Material red("Red", {1.0f, 0.0f, 0.0f, 1.0f}), blue("Blue", {0.0f, 0.0f, 1.0f, 1.0f}), white("White");
  for (Material* m : {&red, &blue, &white}) m->SetUnlit(true);
  const glm::vec3 at[3] = {{-1.1f, 0, 0}, {0, 0, 0}, {1.1f, 0, 0}};
  CameraView cam = FrontCamera(4.0f);
  m_renderer.BeginFrame(m_context->ScreenSize());
  m_renderer.Submit(*cube, red, At(at[0], 0.9f));
  m_renderer.Submit(*cube, blue, At(at[1], 0.9f), {1.0f, 1.0f, 1.0f, 1.0f});
  m_renderer.Submit(*cube, white, At(at[2], 0.9f), {0.0f, 1.0f, 0.0f, 1.0f});
  m_renderer.RenderScene(cam);
  m_renderer.EndFrame();
  EXPECT_EQ(m_renderer.Stats().drawCalls, 1);
  cam.SetScreenSize(m_context->ScreenSize());
  const glm::ivec4 expected[3] = {{255, 0, 0, 255}, {0, 0, 255, 255}, {0, 255, 0, 255}};
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 s = cam.WorldToScreenPoint(at[i] + glm::vec3(0, 0, 0.45f));
    EXPECT_EQ(Pixel(static_cast<int>(s.x), static_cast<int>(s.y)), expected[i]) << i;
  }
}

TEST_F(RendererTest, LitCubeShowsItsColourInTheCentre) {
  auto cube = Mesh::Cube();
  Material red("Red", {0.9f, 0.15f, 0.1f, 1.0f});
  CameraView cam;
  cam.LookAt({1.5f, 1.6f, -2.2f}, {0, 0, 0});  // the side the default light comes from
  cam.SetClearColour(CLEAR);
  m_renderer.BeginFrame(m_context->ScreenSize());
  m_renderer.Submit(*cube, red, glm::mat4(1.0f));
  m_renderer.RenderScene(cam);
  m_renderer.EndFrame();
  const glm::ivec4 c = Centre();
  EXPECT_GT(c.r, 90) << c.r << " " << c.g << " " << c.b;
  EXPECT_GT(c.r, 2 * c.g);
  EXPECT_GT(c.r, 2 * c.b);
  EXPECT_EQ(Pixel(0, 0), glm::ivec4(0, 0, 0, 255));  // the corner is background
  // The three visible faces face the light differently, so they are not all equally bright.
  const glm::vec3 faces[3] = {{0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -0.5f}};
  int reds[3];
  for (int i = 0; i < 3; ++i) {
    CameraView probe = cam;
    probe.SetScreenSize(m_context->ScreenSize());
    const glm::vec3 s = probe.WorldToScreenPoint(faces[i]);
    reds[i] = Pixel(static_cast<int>(s.x), static_cast<int>(s.y)).r;
  }
  EXPECT_FALSE(reds[0] == reds[1] && reds[1] == reds[2]) << reds[0];
  EXPECT_GT(std::max({reds[0], reds[1], reds[2]}), 180);  // the lit side reads bright
}

// A box over a floor darkens the floor where the light's ray passes through the box, at every
// quality but OFF; the floor away from it, and everything with shadows off, keep full light.
TEST_F(RendererTest, BoxShadowsTheFloorBelowItAlongTheLight) {
  auto cube = Mesh::Cube();
  auto floor = Mesh::Plane(8.0f, 1);
  Material grey("Grey", {0.8f, 0.8f, 0.8f, 1.0f});
  CameraView cam;
  cam.LookAt({0.0f, 6.0f, -0.5f}, {0, 0, 0});  // from above, the whole floor around the box in view
  cam.SetClearColour(CLEAR);
  cam.SetScreenSize(m_context->ScreenSize());
  Lighting light = m_renderer.GetLighting();
  light.direction = {0.0f, -1.0f, 0.45f};
  // Where the shadow falls: the box's centre at height 1.5 carried down the light to the floor.
  const glm::vec3 dark = glm::vec3(0, 1.5f, 0) + glm::normalize(light.direction) * (1.5f / -glm::normalize(light.direction).y);
  const glm::vec3 s = cam.WorldToScreenPoint(dark), away = cam.WorldToScreenPoint({-2.5f, 0.0f, -2.5f});
  auto Draw = [&](ShadowQuality quality) {
    light.shadows = quality;
    m_renderer.SetLighting(light);
    m_renderer.BeginFrame(m_context->ScreenSize());
    m_renderer.Submit(*floor, grey, glm::mat4(1.0f));
    m_renderer.Submit(*cube, grey, glm::translate(glm::mat4(1.0f), {0, 1.5f, 0}) * glm::scale(glm::mat4(1.0f), glm::vec3(0.6f)));
    m_renderer.RenderScene(cam);
    m_renderer.EndFrame();
    return std::pair{Pixel(static_cast<int>(s.x), static_cast<int>(s.y)).r, Pixel(static_cast<int>(away.x), static_cast<int>(away.y)).r};
  };
  const auto [litShadow, litAway] = Draw(ShadowQuality::OFF);
  EXPECT_EQ(m_renderer.Stats().shadowDrawCalls, 0);
  for (ShadowQuality q : {ShadowQuality::LOW, ShadowQuality::MEDIUM, ShadowQuality::HIGH}) {
    const auto [shadow, open] = Draw(q);
    EXPECT_LT(shadow, litShadow * 3 / 4) << static_cast<int>(q);
    EXPECT_NEAR(open, litAway, 2) << static_cast<int>(q);
    EXPECT_EQ(m_renderer.Stats().shadowDrawCalls, 2);  // floor and box, each a caster
  }
}

TEST_F(RendererTest, UnlitInstancesKeepMaterialTimesInstanceColour) {
  auto cube = Mesh::Cube();
  Material white("White");
  white.SetUnlit(true);
  white.SetColour({1.0f, 1.0f, 0.5f, 1.0f});
  m_renderer.BeginFrame(m_context->ScreenSize());
  m_renderer.Submit(*cube, white, At({-0.6f, 0, 0}, 0.9f), {1, 0, 0, 1});
  m_renderer.Submit(*cube, white, At({0.6f, 0, 0}, 0.9f), {0, 1, 1, 1});
  m_renderer.RenderScene(FrontCamera());
  m_renderer.EndFrame();
  EXPECT_EQ(m_renderer.Stats().drawCalls, 1);
  CameraView cam = FrontCamera();
  cam.SetScreenSize(m_context->ScreenSize());
  const glm::vec3 left = cam.WorldToScreenPoint({-0.6f, 0, 0.45f});
  const glm::vec3 right = cam.WorldToScreenPoint({0.6f, 0, 0.45f});
  EXPECT_EQ(Pixel(static_cast<int>(left.x), static_cast<int>(left.y)), glm::ivec4(255, 0, 0, 255));
  EXPECT_EQ(Pixel(static_cast<int>(right.x), static_cast<int>(right.y)), glm::ivec4(0, 255, 128, 255));
}

TEST_F(RendererTest, MainTextureOffsetScrollsAndNewPixelsReupload) {
  auto plane = Mesh::Plane(2.0f, 1);
  auto stripes = Texture::Stripes(4, 2, {1, 0, 0, 1}, {0, 0, 1, 1});
  stripes->SetFilter(Texture::Filter::NEAREST);
  Material belt("Belt");
  belt.SetUnlit(true);
  belt.SetTexture(stripes);
  CameraView cam;
  cam.LookAt({0, 1.5f, 0}, {0, 0, 0}, {0, 0, -1});  // looking down on the plane
  cam.SetClearColour(CLEAR);
  auto frame = [&] {
    m_renderer.BeginFrame(m_context->ScreenSize());
    m_renderer.Submit(*plane, belt, glm::mat4(1.0f));
    m_renderer.RenderScene(cam);
    m_renderer.EndFrame();
    // A quarter of the way up the screen, well inside one stripe at either offset.
    return Pixel(m_context->ScreenSize().x / 2, m_context->ScreenSize().y / 2 + 10);
  };
  const glm::ivec4 before = frame();
  belt.SetTextureOffset("_MainTex", {0.0f, 0.5f});
  const glm::ivec4 after = frame();
  EXPECT_NE(before, after);
  EXPECT_TRUE((before == glm::ivec4(255, 0, 0, 255) && after == glm::ivec4(0, 0, 255, 255)) ||
              (before == glm::ivec4(0, 0, 255, 255) && after == glm::ivec4(255, 0, 0, 255)));
  // A whole scroll period later it looks as before.
  belt.SetTextureOffset("_MainTex", {0.0f, 1.0f});
  EXPECT_EQ(frame(), before);
  stripes->SetPixels(1, 1, {0, 255, 0, 255});
  EXPECT_EQ(frame(), glm::ivec4(0, 255, 0, 255));
}

TEST_F(RendererTest, LineStripIsDrawnAsARibbonFacingTheCamera) {
  Material green("Line", {0, 1, 0, 1});
  const glm::vec3 points[] = {{-3, 0, 0}, {0, 0, 0}, {3, 0, 0}};
  LineStyle style;
  style.startWidth = style.endWidth = 0.3f;
  style.material = &green;
  m_renderer.BeginFrame(m_context->ScreenSize());
  m_renderer.SubmitLine(points, style);
  m_renderer.SubmitLine(std::span<const glm::vec3>(points, 1), style);  // one point: nothing
  m_renderer.RenderScene(FrontCamera());
  m_renderer.EndFrame();
  EXPECT_EQ(m_renderer.Stats().lines, 1);
  EXPECT_EQ(m_renderer.Stats().drawCalls, 1);
  EXPECT_EQ(Centre(), glm::ivec4(0, 255, 0, 255));
  EXPECT_EQ(Pixel(m_context->ScreenSize().x / 2, m_context->ScreenSize().y - 5), glm::ivec4(0, 0, 0, 255));
}

TEST_F(RendererTest, OverlayDrawsInSubmissionOrderFromTheBottomLeft) {
  auto halves = Texture::FromRgba(2, 1, {0, 0, 0, 255, 255, 255, 255, 255});
  halves->SetFilter(Texture::Filter::NEAREST);
  m_renderer.BeginFrame(m_context->ScreenSize());
  m_renderer.RenderScene(FrontCamera());
  m_renderer.AddQuad({{0, 0}, {40, 40}}, {{0, 0}, {1, 1}}, {1, 0, 0, 1});
  m_renderer.AddQuad({{20, 20}, {40, 40}}, {{0, 0}, {1, 1}}, {0, 0, 1, 1});
  // The right half of the texture is white, tinted yellow.
  m_renderer.AddQuad({{70, 0}, {20, 20}}, {{0.5f, 0}, {0.5f, 1}}, {1, 1, 0, 1}, halves.get());
  const OverlayVertex tri[3] = {{{0, 100}, {0, 0}, {0, 1, 0, 1}}, {{20, 100}, {0, 0}, {0, 1, 0, 1}},
                                {{0, 120}, {0, 0}, {0, 1, 0, 1}}};
  const uint32_t indices[6] = {0, 1, 2, 0, 1, 9};  // the second triangle is bad and dropped
  m_renderer.AddTriangles(tri, indices);
  m_renderer.RenderOverlay();
  m_renderer.EndFrame();
  EXPECT_EQ(Pixel(5, 5), glm::ivec4(255, 0, 0, 255));
  EXPECT_EQ(Pixel(30, 30), glm::ivec4(0, 0, 255, 255));  // the later quad is on top
  EXPECT_EQ(Pixel(80, 10), glm::ivec4(255, 255, 0, 255));
  EXPECT_EQ(Pixel(3, 103), glm::ivec4(0, 255, 0, 255));
  EXPECT_EQ(Pixel(5, 120), glm::ivec4(0, 0, 0, 255));
  EXPECT_EQ(m_renderer.Stats().overlayTriangles, 7);
  EXPECT_EQ(m_renderer.Stats().drawCalls, 3);  // untextured, textured, untextured runs
}

TEST_F(RendererTest, TransparentMaterialBlendsOverOpaque) {
  auto cube = Mesh::Cube();
  Material red("Red", {1, 0, 0, 1});
  red.SetUnlit(true);
  Material glass("Glass", {0, 0, 1, 0.5f});
  glass.SetUnlit(true);
  glass.SetTransparent(true);
  m_renderer.BeginFrame(m_context->ScreenSize());
  m_renderer.Submit(*cube, glass, At({0, 0, 1}, 0.5f));  // submitted first, drawn after
  m_renderer.Submit(*cube, red, At({0, 0, 0}));
  m_renderer.RenderScene(FrontCamera());
  m_renderer.EndFrame();
  const glm::ivec4 c = Centre();
  EXPECT_NEAR(c.r, 128, 2);
  EXPECT_NEAR(c.b, 128, 2);
}

TEST_F(RendererTest, CameraViewportClearsAndDrawsOnlyItsRectangle) {
  CameraView full = FrontCamera();
  full.SetClearColour({1, 0, 0, 1});
  CameraView right = FrontCamera();
  right.SetViewport({{0.5f, 0}, {0.5f, 1}});
  right.SetClearColour({0, 0, 1, 1});
  m_renderer.BeginFrame(m_context->ScreenSize());
  m_renderer.RenderScene(full);
  m_renderer.RenderScene(right);
  m_renderer.EndFrame();
  const int h = m_context->ScreenSize().y / 2;
  EXPECT_EQ(Pixel(10, h), glm::ivec4(255, 0, 0, 255));
  EXPECT_EQ(Pixel(m_context->ScreenSize().x - 10, h), glm::ivec4(0, 0, 255, 255));
}

TEST_F(RendererTest, ResourcesUploadAgainInANewContext) {
  auto cube = Mesh::Cube();
  Material red("Red", {1, 0, 0, 1});
  red.SetUnlit(true);
  red.SetTexture(Texture::Solid({1, 1, 1, 1}));
  auto frame = [&] {
    m_renderer.BeginFrame(m_context->ScreenSize());
    m_renderer.Submit(*cube, red, glm::mat4(1.0f));
    m_renderer.RenderScene(FrontCamera());
    m_renderer.EndFrame();
    return Centre();
  };
  EXPECT_EQ(frame(), glm::ivec4(255, 0, 0, 255));
  m_renderer.Shutdown();
  m_context->Close();
  ASSERT_TRUE(m_context->Open({.headless = true, .size = SIZE}));
  ASSERT_TRUE(m_renderer.Init());
  EXPECT_EQ(frame(), glm::ivec4(255, 0, 0, 255));
  // A mesh destroyed after use is freed at the next frame without disturbing others.
  { auto other = Mesh::Sphere(); m_renderer.BeginFrame(m_context->ScreenSize()); m_renderer.Submit(*other, red, glm::mat4(1.0f)); m_renderer.RenderScene(FrontCamera()); }
  EXPECT_EQ(frame(), glm::ivec4(255, 0, 0, 255));
}

}  // namespace
}  // namespace Engine
