#include "platform/render/render_context.h"

#include "platform/render/gpu_resources.h"

#include <SDL2/SDL.h>
#ifndef __EMSCRIPTEN__
#include <epoxy/egl.h>
#endif
#include <stb_image_write.h>
#if defined(CONVEYOR_SANITIZE) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "platform/render/gl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace Engine {
namespace {

void AddReason(std::string& reasons, const std::string& reason) {
  if (reasons.find(reason) != std::string::npos) return;  // GL and GLES attempts often fail alike
  reasons += (reasons.empty() ? "" : "; ") + reason;
}

void SetSdlGlAttributes(bool gles, int samples) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

#if defined(CONVEYOR_SANITIZE) && !defined(__EMSCRIPTEN__)
// Under the leak checker, every library loaded so far stays loaded until the process ends. The GL
// driver is otherwise unloaded when the context closes, and what it allocated once and never freed
// is then reported as a leak in "<unknown module>" that no suppression can name; kept loaded, the
// report names the driver (cmake/sanitizers/lsan.supp).
void KeepLoadedLibrariesForLeakReports() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* list) {
        if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
          static_cast<std::vector<std::string>*>(list)->push_back(info->dlpi_name);
        return 0;
      },
      &names);
  for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#else
void KeepLoadedLibrariesForLeakReports() {}
#endif

std::string GlString(GLenum name) {
  const GLubyte* s = glGetString(name);
  return s ? reinterpret_cast<const char*>(s) : "?";
}

}  // namespace

RenderContext::RenderContext() = default;
RenderContext::~RenderContext() { Close(); }

const char* RenderContext::BackendName() const {
  switch (m_backend) {
    case Backend::WINDOW: return "window";
    case Backend::SDL_OFFSCREEN: return "sdl-offscreen";
    case Backend::EGL_SURFACELESS: return "egl-surfaceless";
    case Backend::NONE: break;
  }
  return "none";
}

std::string RenderContext::Description() const {
  if (!IsOpen()) return "no GL context";
  return GlString(GL_VERSION) + " on " + GlString(GL_RENDERER) + " (" + BackendName() + ")";
}

Status RenderContext::Open(const RenderContextSettings& settings) {
  Close();
#if !defined(__EMSCRIPTEN__) && !defined(CONVEYOR_SANITIZE)
  // Not under the sanitizers: LeakSanitizer's check at exit stops every thread, and its tracer
  // crashes on Mesa's driver thread there (seen under ctest); that build checks the project's code.
  // Read by Mesa when it first sets up a display, so before any window or context exists. Mesa
  // announces on stderr each option the environment sets unless MESA_DEBUG says "silent" (in a
  // release build of Mesa, that is all "silent" changes); a MESA_DEBUG of the user's own wins.
  if (settings.threadedDriver && !getenv("mesa_glthread")) {
    setenv("mesa_glthread", "true", 0);
    setenv("MESA_DEBUG", "silent", 0);
  }
#endif
  const glm::ivec2 size = glm::max(settings.size, glm::ivec2(1));
  if (!settings.headless) {
    Status s = OpenWindow(settings);
    if (!s) return s;
    return FinishOpen({0, 0});
  }
  Status sdl = settings.sdlOffscreen ? OpenSdlOffscreen() : Status::Fail("not tried");
  if (sdl) return FinishOpen(size);
  Status egl = OpenEglSurfaceless();
  if (egl) return FinishOpen(size);
  return Status::Fail("no GL context: SDL offscreen: " + sdl.Error() + "; EGL surfaceless: " + egl.Error());
}

Status RenderContext::OpenWindow(const RenderContextSettings& settings) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Status::Fail(std::string("cannot start SDL video: ") + SDL_GetError());
  m_sdlVideoStarted = true;

  // Fit the portrait design size into the usable desktop, never enlarging it.
  float scale = 1.0f;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    scale = std::min({1.0f, 0.95f * usable.w / settings.size.x, 0.95f * usable.h / settings.size.y});
  }
  const int w = std::max(1, static_cast<int>(std::lround(settings.size.x * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(settings.size.y * scale)));

  std::string reasons;
  // Desktop GL with multisampling, then without, then GLES. A browser has WebGL 2 (GLES 3.0) only,
  // drawn without multisampling: a phone's pixels are small, and its fill rate is better spent on them.
  const struct { bool gles; int samples; } attempts[] = {
#ifdef __EMSCRIPTEN__
      {true, 0}};
#else
      {false, 4}, {false, 0}, {true, 0}};
#endif
  for (const auto& attempt : attempts) {
    SetSdlGlAttributes(attempt.gles, attempt.samples);
    m_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (m_window) {
      m_sdlContext = SDL_GL_CreateContext(m_window);
      if (m_sdlContext) {
        m_gles = attempt.gles;
        m_backend = Backend::WINDOW;
        SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
        return Status::Ok();
      }
      SDL_DestroyWindow(m_window);
      m_window = nullptr;
    }
    AddReason(reasons, SDL_GetError());
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  m_sdlVideoStarted = false;
  return Status::Fail("cannot open a GL window: " + reasons);
}

Status RenderContext::OpenSdlOffscreen() {
  // SDL picks one video driver per process: use the offscreen one only when video is not running
  // yet, or already runs on it.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    const int rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (rc != 0) return Status::Fail(std::string("cannot start the offscreen driver: ") + SDL_GetError());
  } else {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") != 0) {
      return Status::Fail(std::string("SDL video already runs on ") + (driver ? driver : "?"));
    }
    SDL_InitSubSystem(SDL_INIT_VIDEO);  // one more reference, released by Close()
  }
  m_sdlVideoStarted = true;

  std::string reasons;
  for (bool gles : {false, true}) {
    SetSdlGlAttributes(gles, 0);
    m_window = SDL_CreateWindow("offscreen", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (m_window) {
      m_sdlContext = SDL_GL_CreateContext(m_window);
      if (m_sdlContext) {
        m_gles = gles;
        m_backend = Backend::SDL_OFFSCREEN;
        return Status::Ok();
      }
      SDL_DestroyWindow(m_window);
      m_window = nullptr;
    }
    AddReason(reasons, SDL_GetError());
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  m_sdlVideoStarted = false;
  return Status::Fail(reasons);
}

Status RenderContext::OpenEglSurfaceless() {
#ifdef __EMSCRIPTEN__
  return Status::Fail("a browser page has no offscreen EGL");
#else
  if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless") ||
      !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_base")) {
    return Status::Fail("EGL has no surfaceless platform");
  }
  EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
    return Status::Fail("cannot initialise the surfaceless EGL display");
  }
  std::string reasons;
  for (bool gles : {false, true}) {
    if (!eglBindAPI(gles ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) continue;
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                    gles ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                                    EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count == 0) {
      AddReason(reasons, gles ? "no GLES config" : "no GL config");
      continue;
    }
    const EGLint glAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    const EGLint esAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, gles ? esAttribs : glAttribs);
    if (context == EGL_NO_CONTEXT) {
      AddReason(reasons, gles ? "no GLES 3.0 context" : "no GL 3.3 context");
      continue;
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
      eglDestroyContext(display, context);
      AddReason(reasons, "cannot make the context current");
      continue;
    }
    m_eglDisplay = display;
    m_eglContext = context;
    m_gles = gles;
    m_backend = Backend::EGL_SURFACELESS;
    return Status::Ok();
  }
  return Status::Fail(reasons);
#endif
}

Status RenderContext::FinishOpen(glm::ivec2 offscreenSize) {
  KeepLoadedLibrariesForLeakReports();
  m_id = Gpu::NewContextId();
  MakeCurrent();
  if (offscreenSize.x > 0) {
    CreateFramebuffer(offscreenSize);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Close();
      return Status::Fail("the offscreen framebuffer is incomplete");
    }
  }
  BindTarget();
  return Status::Ok();
}

void RenderContext::Close() {
  if (m_backend == Backend::NONE && !m_sdlVideoStarted) return;
  if (m_backend != Backend::NONE) {
    MakeCurrent();
    DestroyFramebuffer();
    Gpu::ForgetContext(m_id);
  }
  if (m_sdlContext) {
    SDL_GL_MakeCurrent(m_window, nullptr);
    SDL_GL_DeleteContext(m_sdlContext);
    m_sdlContext = nullptr;
  }
  if (m_window) {
    SDL_DestroyWindow(m_window);
    m_window = nullptr;
  }
#ifndef __EMSCRIPTEN__
  if (m_eglContext) {
    // The display stays initialised: other contexts of this process may share it.
    eglMakeCurrent(m_eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(m_eglDisplay, m_eglContext);
    m_eglContext = nullptr;
    m_eglDisplay = nullptr;
  }
#endif
  if (m_sdlVideoStarted) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_sdlVideoStarted = false;
  }
  m_backend = Backend::NONE;
  m_id = 0;
  m_gles = false;
}

void RenderContext::MakeCurrent() {
  if (m_sdlContext) SDL_GL_MakeCurrent(m_window, m_sdlContext);
#ifndef __EMSCRIPTEN__
  if (m_eglContext) eglMakeCurrent(m_eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, m_eglContext);
#endif
  Gpu::SetCurrentContextId(m_id);
}

void RenderContext::CreateFramebuffer(glm::ivec2 size) {
  DestroyFramebuffer();
  m_offscreenSize = glm::max(size, glm::ivec2(1));
  glGenFramebuffers(1, &m_framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
  glGenRenderbuffers(1, &m_colourBuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, m_colourBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, m_offscreenSize.x, m_offscreenSize.y);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colourBuffer);
  glGenRenderbuffers(1, &m_depthBuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, m_depthBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, m_offscreenSize.x, m_offscreenSize.y);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthBuffer);
}

void RenderContext::DestroyFramebuffer() {
  if (m_framebuffer) glDeleteFramebuffers(1, &m_framebuffer);
  if (m_colourBuffer) glDeleteRenderbuffers(1, &m_colourBuffer);
  if (m_depthBuffer) glDeleteRenderbuffers(1, &m_depthBuffer);
  m_framebuffer = m_colourBuffer = m_depthBuffer = 0;
}

void RenderContext::SetOffscreenSize(glm::ivec2 size) {
  if (!IsOpen() || m_backend == Backend::WINDOW || glm::max(size, glm::ivec2(1)) == m_offscreenSize) return;
  MakeCurrent();
  CreateFramebuffer(size);
  BindTarget();
}

void RenderContext::BindTarget() {
  if (!IsOpen()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
  const glm::ivec2 size = ScreenSize();
  glViewport(0, 0, size.x, size.y);
}

void RenderContext::Present() {
  if (m_backend == Backend::WINDOW) SDL_GL_SwapWindow(m_window);
  else if (IsOpen()) glFlush();
}

glm::ivec2 RenderContext::ScreenSize() const {
  if (m_backend == Backend::WINDOW) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
  }
  return m_backend == Backend::NONE ? glm::ivec2(0) : m_offscreenSize;
}

Rect RenderContext::SafeArea() const {
  const glm::ivec2 size = ScreenSize();
  return {{0.0f, 0.0f}, glm::vec2(size)};
}

std::vector<uint8_t> RenderContext::ReadPixels() const {
  if (!IsOpen()) return {};
  const glm::ivec2 size = ScreenSize();
  std::vector<uint8_t> pixels(static_cast<size_t>(size.x) * size.y * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
  if (m_framebuffer == 0) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

Status RenderContext::Screenshot(const std::filesystem::path& file) const {
  if (!IsOpen()) return Status::Fail("cannot write screenshot " + file.string() + ": no GL context");
  const glm::ivec2 size = ScreenSize();
  return WritePng(file, size.x, size.y, ReadPixels());
}

Status WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
    return Status::Fail("cannot write screenshot " + file.string() + ": no image");
  }
  // GL rows run bottom to top; PNG rows top to bottom. Alpha is dropped: blending leaves it
  // meaningless and viewers would show the frame see-through.
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    const uint8_t* src = rgba.data() + static_cast<size_t>(height - 1 - y) * width * 4;
    uint8_t* dst = rgb.data() + static_cast<size_t>(y) * width * 3;
    for (int x = 0; x < width; ++x) {
      dst[3 * x] = src[4 * x];
      dst[3 * x + 1] = src[4 * x + 1];
      dst[3 * x + 2] = src[4 * x + 2];
    }
  }
  if (!stbi_write_png(file.string().c_str(), width, height, 3, rgb.data(), width * 3)) {
    return Status::Fail("cannot write screenshot " + file.string());
  }
  return Status::Ok();
}

}  // namespace Engine
