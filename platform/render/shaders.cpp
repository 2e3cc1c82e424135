/*
 * Holds the GLSL for lit surfaces, their shadow map and flat geometry, and builds a linked program
 * from a vertex and a fragment source. The shadow pair writes the depths that the surface fragment
 * shader later compares against, so both passes need the same u_lightViewProjection. Compile sends
 * each stage through CompileStage, links the two, and gives out an id only when everything
 * succeeded. On failure the GL objects made so far are deleted and the driver's log goes into the
 * returned status.
 */
#include "platform/render/shaders.h"

#include "platform/render/gl.h"

#include <vector>

namespace Engine::Shaders {

// The four a_model attributes are the columns of the model matrix. With a scale of (2, 1, 1), the
// normal (1, 1, 0) is first divided to (0.25, 1, 0) and then multiplied to (0.5, 1, 0), which is
// what the inverse transpose gives; the fragment stage normalizes it. A column of zero length
// would divide by zero. v_shadowPosition is not divided by w, so the light's projection has to
// leave w at 1, as an orthographic one does.
const char* const SURFACE_VERTEX = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec4 a_colour;
uniform mat4 u_viewProjection;
uniform vec4 u_uvTransform;  // xy scale, zw offset
uniform mat4 u_lightViewProjection;  // world to the shadow map's clip space
out vec3 v_worldPosition;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_colour;
out vec3 v_shadowPosition;  // in the shadow map: xy texture coordinates, z depth (0..1)
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 world = model * vec4(a_position, 1.0);
  v_shadowPosition = (u_lightViewProjection * world).xyz * 0.5 + 0.5;
  // Inverse transpose of a rotation-and-scale matrix without its inverse: divide by the squared
  // column lengths. Exact unless the matrix shears.
  mat3 m = mat3(model);
  vec3 inverseScale2 = vec3(1.0 / dot(m[0], m[0]), 1.0 / dot(m[1], m[1]), 1.0 / dot(m[2], m[2]));
  v_normal = m * (a_normal * inverseScale2);
  v_worldPosition = world.xyz;
  v_uv = a_uv * u_uvTransform.xy + u_uvTransform.zw;
  v_colour = a_colour;
  gl_Position = u_viewProjection * world;
}
)";

// KeyLight returns 1 for surfaces turned away from the light because their diffuse term is already
// zero, which saves the lookups. The small depth offset keeps a surface from shadowing itself.
// Four taps sit half a texel from the centre on both axes, nine sit at -1, 0 and 1 texels, and any
// tap count other than 0, 1 or 4 takes the nine-tap path. Normals of back faces are flipped so
// both sides are lit. The rim term is cubed: a dot product of 0.5 leaves 0.125 of u_rim.
const char* const SURFACE_FRAGMENT = R"(
precision highp float;
in vec3 v_worldPosition;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_colour;
in vec3 v_shadowPosition;
uniform sampler2D u_texture;
uniform highp sampler2DShadow u_shadowMap;
uniform int u_shadowTaps;        // 0: no shadows; 1, 4 or 9 filtered samples
uniform float u_shadowTexel;     // one texel of the shadow map in texture coordinates
uniform vec4 u_colour;
uniform float u_lit;
uniform vec3 u_lightDirection;  // the way the light travels, unit length
uniform vec3 u_lightColour;
uniform vec3 u_skyColour;
uniform vec3 u_groundColour;
uniform vec3 u_cameraPosition;
uniform float u_rim;
out vec4 o_colour;
// The share of the key light reaching this point: the map's comparisons (each filtered over 2 x 2
// texels) averaged over a small grid of taps. Points outside the map are lit.
float KeyLight(float facing) {
  if (u_shadowTaps == 0 || facing <= 0.0) return 1.0;
  vec3 p = v_shadowPosition;
  if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  p.z -= 0.0015;
  if (u_shadowTaps == 1) return texture(u_shadowMap, p);
  float sum = 0.0;
  if (u_shadowTaps == 4) {
    for (int i = 0; i < 4; ++i) {
      vec2 o = (vec2(float(i % 2), float(i / 2)) - 0.5) * u_shadowTexel;
      sum += texture(u_shadowMap, vec3(p.xy + o, p.z));
    }
    return sum * 0.25;
  }
  for (int i = 0; i < 9; ++i) {
    vec2 o = vec2(float(i % 3 - 1), float(i / 3 - 1)) * u_shadowTexel;
    sum += texture(u_shadowMap, vec3(p.xy + o, p.z));
  }
  return sum / 9.0;
}
void main() {
  vec4 base = texture(u_texture, v_uv) * u_colour * v_colour;
  if (u_lit > 0.5) {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    float facing = dot(n, -u_lightDirection);
    float diffuse = max(facing, 0.0) * KeyLight(facing);
    vec3 ambient = mix(u_groundColour, u_skyColour, n.y * 0.5 + 0.5);
    vec3 toEye = normalize(u_cameraPosition - v_worldPosition);
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * u_rim;
    base.rgb = base.rgb * (ambient + u_lightColour * diffuse) + u_skyColour * rim;
  }
  o_colour = base;
}
)";

// The world position is computed first and then projected, as in SURFACE_VERTEX, so the stored
// depths match those compared later.
const char* const SHADOW_VERTEX = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
uniform mat4 u_lightViewProjection;
void main() {
  gl_Position = u_lightViewProjection * (mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0));
}
)";

// The colour is a constant; the depth that rasterization takes from gl_Position is the result that
// counts.
const char* const SHADOW_FRAGMENT = R"(
precision highp float;
out vec4 o_colour;
void main() { o_colour = vec4(1.0); }
)";

// Locations 1 and 2 carry texture coordinates and colour here, not normal and texture coordinates
// as in SURFACE_VERTEX, so the two need different vertex array setups.
const char* const FLAT_VERTEX = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
uniform mat4 u_viewProjection;
uniform vec4 u_uvTransform;
out vec2 v_uv;
out vec4 v_colour;
void main() {
  v_uv = a_uv * u_uvTransform.xy + u_uvTransform.zw;
  v_colour = a_colour;
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// A plain product of three factors: a white texel and a white u_colour leave the vertex colour
// unchanged.
const char* const FLAT_FRAGMENT = R"(
precision highp float;
in vec2 v_uv;
in vec4 v_colour;
uniform sampler2D u_texture;
uniform vec4 u_colour;
out vec4 o_colour;
void main() {
  o_colour = texture(u_texture, v_uv) * v_colour * u_colour;
}
)";

namespace {

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // GL counts the terminating zero in the length and reports 0 when there is no log; one zero byte
  // then still makes a valid empty string.
  std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
  program ? glGetProgramInfoLog(object, length, nullptr, log.data())
          : glGetShaderInfoLog(object, length, nullptr, log.data());
  return log.data();
}

// On success the caller owns the returned shader and must delete it; on failure it is already
// deleted.
Result<GLuint> CompileStage(GLenum stage, const char* source, bool gles) {
  // GLSL wants #version ahead of everything else but white space and comments, so it goes in as a
  // separate first string, and GL joins the two. The sources must not bring a #version of their
  // own.
  const char* sources[2] = {gles ? "#version 300 es\n" : "#version 330 core\n", source};
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 2, sources, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // The log belongs to the shader object, so it is read before the delete.
    std::string message =
        std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + InfoLog(shader, false);
    glDeleteShader(shader);
    return Fail(std::move(message));
  }
  return shader;
}

}  // namespace

Status Compile(const char* vertex, const char* fragment, bool gles, uint32_t& program) {
  // Cleared first, so each early return leaves the caller with 0 and not an older id.
  program = 0;
  Result<GLuint> vertexStage = CompileStage(GL_VERTEX_SHADER, vertex, gles);
  if (!vertexStage) return vertexStage.AsFailure();
  const GLuint vs = *vertexStage;
  Result<GLuint> fragmentStage = CompileStage(GL_FRAGMENT_SHADER, fragment, gles);
  if (!fragmentStage) {
    // CompileStage has cleaned up its own failed shader; the vertex stage that did compile is
    // still held here.
    glDeleteShader(vs);
    return fragmentStage.AsFailure();
  }
  const GLuint fs = *fragmentStage;
  GLuint id = glCreateProgram();
  glAttachShader(id, vs);
  glAttachShader(id, fs);
  glLinkProgram(id);
  // Deleting an attached shader only marks it: GL frees it once the program goes, so no later
  // cleanup of the stages is needed, whether or not the link worked.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (!ok) {
    std::string message = "link: " + InfoLog(id, true);
    glDeleteProgram(id);
    return Status::Fail(std::move(message));
  }
  program = id;
  return Status::Ok();
}

}  // namespace Engine::Shaders
