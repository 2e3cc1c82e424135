#pragma once
/// The OpenGL API the render module draws with: libepoxy's loader on the desktop (OpenGL 3.3 core
/// or OpenGL ES 3.0); in the browser build emscripten's OpenGL ES 3.0 headers, which WebGL 2
/// carries. The shaders are written once for both (see shaders.h).

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace Engine::Gl {

/// True when the current context is desktop OpenGL, false for OpenGL ES (and WebGL 2).
inline bool IsDesktop() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return epoxy_is_desktop_gl();
#endif
}

}  // namespace Engine::Gl
