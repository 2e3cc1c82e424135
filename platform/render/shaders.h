#pragma once
/// The renderer's GLSL programs. Sources are written once for both OpenGL 3.3 core and OpenGL ES
/// 3.0: only the #version line that Compile() puts in front differs.

#include "platform/scene/status.h"

#include <cstdint>
#include <string>

namespace Engine::Shaders {

/// Lit or unlit surfaces, one instance per mesh copy (per-instance model matrix and colour).
extern const char* const SURFACE_VERTEX;
extern const char* const SURFACE_FRAGMENT;
/// Depth only, from the key light: the shadow map's pass (same instance layout as the surfaces).
extern const char* const SHADOW_VERTEX;
extern const char* const SHADOW_FRAGMENT;
/// Pre-transformed coloured, textured triangles: line ribbons and the 2D overlay.
extern const char* const FLAT_VERTEX;
extern const char* const FLAT_FRAGMENT;

/// Vertex attribute locations shared by the sources above and the vertex array setup.
enum Attribute : uint32_t {
  POSITION = 0,
  NORMAL = 1,
  UV = 2,
  MODEL_COLUMN_0 = 3,  ///< Columns 0..3 of the instance's model matrix use 3..6.
  INSTANCE_COLOUR = 7,
  FLAT_UV = 1,
  FLAT_COLOUR = 2,
};

/// Compiles and links a program for desktop GL (`gles` false) or GLES; the id is 0 on failure
/// and the status carries the compiler's log.
Status Compile(const char* vertex, const char* fragment, bool gles, uint32_t& program);

}  // namespace Engine::Shaders
