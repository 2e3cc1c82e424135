#pragma once
// A headless GL context for the render tests. Tests skip, with the reason, when the machine
// cannot give one (no EGL, no software renderer).

#include "platform/render/render_context.h"
#include "platform/render/renderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace Engine::Testing {

class GlTest : public ::testing::Test {
protected:
  static constexpr glm::ivec2 SIZE{96, 128};

  void SetUp() override {
    m_context = std::make_unique<RenderContext>();
    Status s = m_context->Open({.headless = true, .size = SIZE});
    if (!s) GTEST_SKIP() << s.Error();
    Status r = m_renderer.Init();
    ASSERT_TRUE(r) << r.Error();
  }

  // Reads one pixel of the current frame; (0, 0) is the bottom-left corner.
  glm::ivec4 Pixel(int x, int y) const {
    const std::vector<uint8_t> p = m_context->ReadPixels();
    const size_t i = (static_cast<size_t>(y) * m_context->ScreenSize().x + x) * 4;
    return {p[i], p[i + 1], p[i + 2], p[i + 3]};
  }
  glm::ivec4 Centre() const { return Pixel(m_context->ScreenSize().x / 2, m_context->ScreenSize().y / 2); }

  std::unique_ptr<RenderContext> m_context;
  Renderer m_renderer;
};

}  // namespace Engine::Testing
