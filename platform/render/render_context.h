#pragma once
/// The GL context and the surface it draws to: a desktop window, or an offscreen framebuffer.
///
///   Engine::RenderContext context;
///   if (auto r = context.Open({.headless = true}); !r) Engine::Log::Warning(r.Error());  // run without rendering
///   context.BindTarget();                            // then draw the frame into it
///   if (auto r = context.Screenshot("shot.png"); !r) Engine::Log::Error(r.Error());
///   context.Present();
///
/// A window is 720 x 1280 (or the given size) scaled down to fit the desktop, and resizable.
/// Headless, the context comes from SDL's offscreen video driver with EGL, else straight from
/// EGL's surfaceless platform (Mesa's software renderer does both), and draws into a framebuffer
/// object of the given size. The context asks for OpenGL 3.3 core and falls back to OpenGL ES 3.0.

#include "platform/scene/status.h"
#include "platform/input/screen.h"             // Engine::Rect

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct SDL_Window;

namespace Engine {

/// How to open a render context.
struct RenderContextSettings {
  bool headless = false;                ///< Offscreen framebuffer instead of a window.
  glm::ivec2 size{720, 1280};           ///< Window size before fitting, or the framebuffer's size.
  std::string title = "Conveyor";       ///< Window title.
  bool vsync = true;                    ///< Wait for the display between frames (window only).
  bool sdlOffscreen = true;             ///< Headless: try SDL's offscreen driver before plain EGL.
  /// Ask Mesa to run the GL calls on a driver thread of its own (`mesa_glthread`), as a phone's
  /// driver does: the frame's thread only queues them. An environment that sets `mesa_glthread`
  /// itself keeps its choice; other drivers ignore the request. The first context opened in a
  /// process decides. Not asked in a sanitizer build (`CONVEYOR_SANITIZE`).
  bool threadedDriver = true;
};

class RenderContext {
public:
  /// Where the context came from.
  enum class Backend : uint8_t { NONE, WINDOW, SDL_OFFSCREEN, EGL_SURFACELESS };

  RenderContext();
  ~RenderContext();  ///< Closes the context.
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  /// Opens the window or the offscreen context and makes it current. Fails, with every reason
  /// tried, when no GL context can be had; the caller then runs without rendering.
  Status Open(const RenderContextSettings& settings);
  /// Releases the context and its window; resources uploaded to it are forgotten.
  void Close();
  bool IsOpen() const { return m_backend != Backend::NONE; }
  Backend GetBackend() const { return m_backend; }
  /// "window", "sdl-offscreen", "egl-surfaceless" or "none".
  const char* BackendName() const;
  /// GL version and renderer strings, for logs.
  std::string Description() const;
  /// True when the context is OpenGL ES rather than desktop OpenGL.
  bool IsGles() const { return m_gles; }
  /// Id of this context for uploaded resources (0 when closed).
  uint64_t Id() const { return m_id; }

  /// Makes this context current on the calling thread.
  void MakeCurrent();
  /// Binds the surface to draw to (window or framebuffer object) with a full viewport.
  void BindTarget();
  /// The GL framebuffer BindTarget binds: 0 for a window, the offscreen framebuffer otherwise.
  uint32_t TargetFramebuffer() const { return m_framebuffer; }
  /// Shows the frame: swaps the window's buffers; offscreen it only flushes.
  void Present();

  /// Size of the drawable surface in pixels (the window's current size, or the framebuffer's).
  glm::ivec2 ScreenSize() const;
  /// Part of the screen free of notches and system bars, in pixels; the whole surface here.
  Rect SafeArea() const;
  /// Resizes the offscreen framebuffer (ignored for a window, which the user resizes).
  void SetOffscreenSize(glm::ivec2 size);
  /// The window, for input and window events; none when headless.
  SDL_Window* Window() const { return m_window; }

  /// Reads the current frame as RGBA8, bottom row first; empty when closed.
  std::vector<uint8_t> ReadPixels() const;
  /// Writes the current frame to a PNG file (top row first, as image files store it).
  Status Screenshot(const std::filesystem::path& file) const;

private:
  Status OpenWindow(const RenderContextSettings& settings);
  Status OpenSdlOffscreen();
  Status OpenEglSurfaceless();
  Status FinishOpen(glm::ivec2 offscreenSize);
  void CreateFramebuffer(glm::ivec2 size);
  void DestroyFramebuffer();

  Backend m_backend = Backend::NONE;
  bool m_gles = false;
  uint64_t m_id = 0;
  SDL_Window* m_window = nullptr;
  void* m_sdlContext = nullptr;
  bool m_sdlVideoStarted = false;
  void* m_eglDisplay = nullptr;
  void* m_eglContext = nullptr;
  glm::ivec2 m_offscreenSize{0};
  uint32_t m_framebuffer = 0;
  uint32_t m_colourBuffer = 0;
  uint32_t m_depthBuffer = 0;
};

/// Writes RGBA8 pixels (bottom row first) to a PNG file as RGB. Fails with the path.
Status WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace Engine
