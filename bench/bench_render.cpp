// Frame time of the renderer against a minimal hand-written instanced GL loop, both drawing the
// same 5,000 moving cubes in 8 materials with the same shader into a 720 x 1280 offscreen frame.
// Frames alternate between the two so both see the same machine load. Prints the median frame
// times and, last, "ratio: ours / raw".
#include "platform/render/render_context.h"
#include "platform/render/renderer.h"
#include "platform/render/shaders.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// CUBES must divide evenly by MATERIALS: 5000 / 8 gives 625 per material, which both the grouping
// in main and each raw draw rely on. With 5001, cube 5000 would land in slot 625, already taken by
// cube 1.
constexpr int CUBES = 5000;
constexpr int MATERIALS = 8;
constexpr int FRAMES = 200;
constexpr int WARM_UP = 10;

// The raw loop reads this struct by byte offset: the matrix at 0 to 63, the colour at 64, with a
// stride of 80. Reordering or inserting fields means changing the pointers set in RawLoop::Frame.
struct Instance {
  glm::mat4 model;
  glm::vec4 colour;
};

// Cube i's transform at frame f: a 25 x 20 x 10 block, every cube spinning.
glm::mat4 CubeMatrix(int i, int frame) {
  // Cube 537, for example, has column 12, row 1 and layer 1, so it sits at (0, -4.5, -2).
  const glm::vec3 p((i % 25) * 0.5f - 6.0f, ((i / 25) % 20) * 0.5f - 5.0f, (i / 500) * 0.5f - 2.5f);
  const float angle = 0.02f * frame + 0.1f * i;
  // Each glm call multiplies on the right, so a vertex is scaled first, then rotated, then moved;
  // that makes every cube spin in place instead of orbiting the block.
  return glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), p), angle, glm::vec3(0.3f, 1.0f, 0.2f)),
                    glm::vec3(0.3f));
}

// The raw loop: one vertex array, one instance buffer, 8 draws, no culling, no sorting.
class RawLoop {
public:
  // Needs a current GL context. A shader failure returns before any buffer or texture is made
  // here.
  bool Init(bool gles, const Engine::Mesh& cube) {
    if (!Engine::Shaders::Compile(Engine::Shaders::SURFACE_VERTEX, Engine::Shaders::SURFACE_FRAGMENT, gles, m_program))
      return false;
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    glGenBuffers(1, &m_ibo);
    glGenBuffers(1, &m_instances);
    glGenTextures(1, &m_white);
    glBindTexture(GL_TEXTURE_2D, m_white);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; with only level 0 supplied, the texture would
    // be incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBufferData(GL_ARRAY_BUFFER, cube.Vertices().size() * sizeof(Engine::Vertex), cube.Vertices().data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it has to be made while m_vao is bound; Frame then
    // gets the indices just by binding m_vao.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, cube.Indices().size() * 4, cube.Indices().data(), GL_STATIC_DRAW);
    m_indexCount = static_cast<GLsizei>(cube.Indices().size());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Engine::Vertex), nullptr);
    glEnableVertexAttribArray(1);
    // Offsets 12 and 24 assume that Engine::Vertex starts with three floats, three floats and two
    // floats, tightly packed.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Engine::Vertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Engine::Vertex), reinterpret_cast<void*>(24));
    // Attributes 3 to 6 take the matrix columns and 7 the colour, advancing once per instance.
    // Their pointers are left to Frame, because the start offset differs for each material.
    for (GLuint a = 3; a <= 7; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return true;
  }

  // `instances` holds the cubes grouped by material, CUBES / MATERIALS each.
  void Frame(const std::vector<Instance>& instances, const glm::mat4& view, const glm::mat4& viewProjection, const glm::vec3& eye,
             const glm::vec4* colours, const Engine::Lighting& l) {
    glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    // A view with a negative determinant mirrors the scene and reverses triangle winding; without
    // the switch, culling would drop the front faces.
    glFrontFace(glm::determinant(glm::mat3(view)) < 0.0f ? GL_CW : GL_CCW);  // as the renderer does
    glUseProgram(m_program);
    auto loc = [&](const char* n) { return glGetUniformLocation(m_program, n); };
    glUniformMatrix4fv(loc("u_viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform4f(loc("u_uvTransform"), 1, 1, 0, 0);
    glUniform1i(loc("u_texture"), 0);
    glUniform1f(loc("u_lit"), 1.0f);
    const glm::vec3 dir = glm::normalize(l.direction);
    glUniform3fv(loc("u_lightDirection"), 1, glm::value_ptr(dir));
    glUniform3fv(loc("u_lightColour"), 1, glm::value_ptr(l.colour));
    glUniform3fv(loc("u_skyColour"), 1, glm::value_ptr(l.skyColour));
    glUniform3fv(loc("u_groundColour"), 1, glm::value_ptr(l.groundColour));
    glUniform3fv(loc("u_cameraPosition"), 1, glm::value_ptr(eye));
    glUniform1f(loc("u_rim"), l.rim);
    glBindTexture(GL_TEXTURE_2D, m_white);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_instances);
    // Respecifies the whole 400,000-byte store each frame, so the driver can hand out new memory
    // instead of waiting for draws still reading the old data.
    glBufferData(GL_ARRAY_BUFFER, instances.size() * sizeof(Instance), instances.data(), GL_STREAM_DRAW);
    const int per = CUBES / MATERIALS;
    for (int m = 0; m < MATERIALS; ++m) {
      glUniform4fv(loc("u_colour"), 1, glm::value_ptr(colours[m]));
      // The group's start is expressed through the attribute pointers, as the draw call takes no
      // first instance. Material 3 starts at 3 * 625 * 80 = 150,000 bytes, and its third matrix
      // column at 150,032.
      const size_t base = static_cast<size_t>(m) * per * sizeof(Instance);
      for (GLuint c = 0; c < 4; ++c) {
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + c * 16));
      }
      glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + 64));
      glDrawElementsInstanced(GL_TRIANGLES, m_indexCount, GL_UNSIGNED_INT, nullptr, per);
    }
    glBindVertexArray(0);
  }

private:
  GLuint m_program = 0, m_vao = 0, m_vbo = 0, m_ibo = 0, m_instances = 0, m_white = 0;
  GLsizei m_indexCount = 0;
};

// Sorts its own copy, leaving the caller's samples in frame order. For an even count it takes the
// upper middle value: index 100 of 200. The input must not be empty.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// With 200 samples and p = 0.95 this picks index 190; the clamp keeps p = 1 on the last element.
// The input must not be empty here either.
double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * v.size()))];
}

}  // namespace

int main() {
  Engine::RenderContext context;
  // The context comes first because the renderer and the raw loop both issue GL calls. Failing to
  // get one counts as a skip with exit code 0, while later setup failures return 1.
  if (Engine::Status s = context.Open({.headless = true, .size = {720, 1280}}); !s) {
    std::printf("skipped: %s\n", s.Error().c_str());
    return 0;
  }
  Engine::Renderer renderer;
  if (Engine::Status s = renderer.Init(); !s) {
    std::printf("renderer: %s\n", s.Error().c_str());
    return 1;
  }
  std::printf("context: %s\nthreads: %u\n", context.Description().c_str(), std::thread::hardware_concurrency());

  auto cube = Engine::Mesh::Cube();
  glm::vec4 colours[MATERIALS];
  std::vector<std::unique_ptr<Engine::Material>> materials;
  for (int m = 0; m < MATERIALS; ++m) {
    colours[m] = glm::vec4(0.3f + 0.1f * m, 0.9f - 0.1f * m, 0.4f + 0.05f * (m % 3), 1.0f);
    materials.push_back(std::make_unique<Engine::Material>("m" + std::to_string(m), colours[m]));
  }
  Engine::CameraView camera;
  camera.LookAt({0, 2, -24}, {0, 0, 0});  // the whole block in view: culling saves nothing
  camera.SetClearColour({0.1f, 0.1f, 0.12f, 1.0f});
  camera.SetScreenSize(context.ScreenSize());
  RawLoop raw;
  if (!raw.Init(context.IsGles(), *cube)) {
    std::printf("raw loop: shader failed\n");
    return 1;
  }

  using Clock = std::chrono::steady_clock;
  std::vector<double> ours, reference, oursCpu, referenceCpu;  // whole frame; until the GL calls return
  std::vector<glm::mat4> matrices(CUBES);
  std::vector<Instance> grouped(CUBES);
  int maxDrawCalls = 0;
  for (int frame = 0; frame < WARM_UP + FRAMES; ++frame) {
    // Matrices and grouping are prepared before the first timestamp, so neither side is charged
    // for them. Cube 13 has material 5 and goes to slot 5 * 625 + 1 = 3126.
    for (int i = 0; i < CUBES; ++i) matrices[i] = CubeMatrix(i, frame);
    // Cube i wears material i % 8: the renderer gets them interleaved, the raw loop grouped.
    for (int i = 0; i < CUBES; ++i) grouped[(i % MATERIALS) * (CUBES / MATERIALS) + i / MATERIALS] = {matrices[i], glm::vec4(1.0f)};

    context.BindTarget();
    auto t0 = Clock::now();
    renderer.BeginFrame(context.ScreenSize());
    for (int i = 0; i < CUBES; ++i) renderer.Submit(*cube, *materials[i % MATERIALS], matrices[i]);
    renderer.RenderScene(camera);
    renderer.EndFrame();
    auto t0cpu = Clock::now();
    // GL calls may return with work still queued. Waiting here brings that work into the
    // renderer's time and keeps it from spilling into the raw loop's.
    glFinish();
    auto t1 = Clock::now();
    maxDrawCalls = std::max(maxDrawCalls, renderer.Stats().drawCalls);

    context.BindTarget();
    auto t2 = Clock::now();
    // Borrowing the camera and the renderer's own lighting gives both sides the same shader
    // inputs.
    raw.Frame(grouped, camera.View(), camera.ViewProjection(), camera.Position(), colours, renderer.GetLighting());
    auto t2cpu = Clock::now();
    glFinish();
    auto t3 = Clock::now();
    if (frame >= WARM_UP) {
      ours.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      reference.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
      oursCpu.push_back(std::chrono::duration<double, std::milli>(t0cpu - t0).count());
      referenceCpu.push_back(std::chrono::duration<double, std::milli>(t2cpu - t2).count());
    }
  }
  const double a = Median(ours), b = Median(reference);
  // The draw call figure is the highest of all frames, warm-up included, whereas the culled count
  // is read once, after the last frame.
  std::printf("cubes: %d  materials: %d  frames: %d  draw calls: %d  culled: %d\n", CUBES, MATERIALS, FRAMES,
              maxDrawCalls, renderer.Stats().culled);
  std::printf("renderer  median %.2f ms  p95 %.2f ms  (calls return after %.2f ms)\n", a, Percentile(ours, 0.95),
              Median(oursCpu));
  std::printf("raw GL    median %.2f ms  p95 %.2f ms  (calls return after %.2f ms)\n", b, Percentile(reference, 0.95),
              Median(referenceCpu));
  // Below 1 means the renderer's median frame was faster than the raw loop's.
  std::printf("ratio: %.3f\n", a / b);
  return 0;
}
