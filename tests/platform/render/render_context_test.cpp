/*
 * Checks a headless render context from the outside: the size and safe area it reports, the pixels
 * and PNG it hands back after a frame, and its answers when it was never opened. The fixture tests
 * use the shared m_context and m_renderer, and a picture is read or saved only after EndFrame. The
 * last two tests build their own context, so they do not depend on the fixture's set-up.
 */
#include "platform/render/render_context.h"

#include "tests/platform/render/gl_test_context.h"

#include <stb_image.h>

#include <filesystem>
#include <fstream>

namespace Engine {
namespace {

using Testing::GlTest;

// Width and height from a PNG's IHDR chunk, which follows the 8-byte signature.
glm::ivec2 PngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  // A missing or short file leaves the stream failed and gives {0, 0}. The chunk's length fills
  // bytes 8 to 11, so its type is at 12 and the two sizes are at 16 and 20.
  if (!in || std::string(reinterpret_cast<char*>(h + 12), 4) != "IHDR") return {0, 0};
  // PNG integers are big-endian: the bytes 0, 0, 2, 208 give 2 * 256 + 208 = 720.
  auto be32 = [](const unsigned char* p) { return (p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; };
  return {be32(h + 16), be32(h + 20)};
}

class RenderContextTest : public GlTest {
protected:
  std::filesystem::path Temp(const std::string& name) {
    // The process id keeps test processes that run at the same time from overwriting each other's
    // files.
    return std::filesystem::temp_directory_path() / ("render_context_test_" + std::to_string(getpid()) + "_" + name);
  }
};

TEST_F(RenderContextTest, HeadlessDrawsOffscreenAtTheGivenSize) {
  EXPECT_NE(m_context->GetBackend(), RenderContext::Backend::WINDOW);
  // Either headless backend passes, as long as the window is null exactly when the backend is
  // EGL_SURFACELESS.
  EXPECT_EQ(m_context->Window() == nullptr, m_context->GetBackend() == RenderContext::Backend::EGL_SURFACELESS);
  EXPECT_EQ(m_context->ScreenSize(), SIZE);
  const Rect safe = m_context->SafeArea();
  EXPECT_EQ(safe, (Rect{{0.0f, 0.0f}, glm::vec2(SIZE)}));
  m_context->SetOffscreenSize({40, 30});
  EXPECT_EQ(m_context->ScreenSize(), glm::ivec2(40, 30));
  EXPECT_EQ(m_context->ReadPixels().size(), 40u * 30u * 4u);
}

TEST_F(RenderContextTest, ScreenshotIsAPngOfTheFrameTopRowFirst) {
  m_context->SetOffscreenSize({720, 1280});
  m_renderer.BeginFrame(m_context->ScreenSize());
  CameraView cam;
  cam.SetClearColour({0, 0, 1, 1});
  m_renderer.RenderScene(cam);
  m_renderer.AddQuad({{0, 1270}, {720, 10}}, {{0, 0}, {1, 1}}, {1, 0, 0, 1});  // the top ten rows
  m_renderer.RenderOverlay();
  m_renderer.EndFrame();
  const auto file = Temp("shot.png");
  Status s = m_context->Screenshot(file);
  ASSERT_TRUE(s) << s.Error();
  EXPECT_EQ(PngSize(file), glm::ivec2(720, 1280));
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &n, 3);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data[0], 255);                                      // first PNG row: red
  EXPECT_EQ(data[2], 0);
  // Three channels were asked for, so a row is 720 * 3 = 2160 bytes and the last one starts at
  // 1279 * 2160; + 2 is the blue of its first pixel.
  EXPECT_EQ(data[(static_cast<size_t>(h) - 1) * w * 3 + 2], 255);  // last PNG row: blue
  stbi_image_free(data);
  std::filesystem::remove(file);
}

TEST_F(RenderContextTest, ScreenshotToAnUnwritablePathFailsNamingIt) {
  const std::filesystem::path file = "/nonexistent-dir/shot.png";
  Status s = m_context->Screenshot(file);
  EXPECT_FALSE(s);
  EXPECT_NE(s.Error().find(file.string()), std::string::npos);
}

TEST(RenderContextEgl, SurfacelessContextRendersWithoutSdl) {
  RenderContext context;
  Status s = context.Open({.headless = true, .size = {32, 48}, .sdlOffscreen = false});
  // Any failure to open skips the test, so a machine without surfaceless EGL does not fail the
  // run.
  if (!s) GTEST_SKIP() << s.Error();
  EXPECT_EQ(context.GetBackend(), RenderContext::Backend::EGL_SURFACELESS);
  EXPECT_EQ(context.Window(), nullptr);
  Renderer renderer;
  ASSERT_TRUE(renderer.Init());
  auto cube = Mesh::Cube();
  Material green("Green", {0, 1, 0, 1});
  green.SetUnlit(true);
  CameraView cam;
  cam.LookAt({0, 0, 2}, {0, 0, 0});
  renderer.BeginFrame(context.ScreenSize());
  renderer.Submit(*cube, green, glm::mat4(1.0f));
  renderer.RenderScene(cam);
  renderer.EndFrame();
  const std::vector<uint8_t> p = context.ReadPixels();
  // Row 24, column 16 of a 32 x 48 image with four bytes a pixel: (768 + 16) * 4 = 3136.
  const size_t centre = (24 * 32 + 16) * 4;
  EXPECT_EQ(p[centre + 1], 255);
  EXPECT_EQ(p[centre], 0);
}

TEST(RenderContextClosed, ReportsNothingAndRefusesScreenshots) {
  RenderContext context;
  EXPECT_FALSE(context.IsOpen());
  EXPECT_EQ(context.ScreenSize(), glm::ivec2(0));
  EXPECT_TRUE(context.ReadPixels().empty());
  EXPECT_FALSE(context.Screenshot("x.png"));
  Renderer renderer;
  EXPECT_FALSE(renderer.Init());  // no current context
}

}  // namespace
}  // namespace Engine
