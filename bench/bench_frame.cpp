// Whole frames of the game at its busiest, drawn offscreen at 720 x 1280: the richest record on
// the line (SIZE and FIRE_RATIO at 12), the screen held and swept so the cannon fires at its top
// rate, cubes knocked loose, falling and piped, the HUD's balance counting up. Each frame is timed
// from the world's frame start (input, physics, game logic, rendering) to glFinish, with the main
// thread's CPU time beside it.
//
// Two ways, frame by frame in the same run: "new" (cube forms drawn as their outer surface, small
// meshes at the detail their size on screen needs) and "naive" (every riding cube its own box,
// every sphere at full detail, text re-rasterised whenever it changes), switched between frames.
//
//   bench_frame [--frames N] [--warm-up N] [--cubes N] [--only new|naive] [--shadows off|low|medium|high|both] [--effects on|off] [--shots DIR]
//
// --shadows sets the shadow quality (default medium); "both" adds a third way, the new drawing
// without shadows, so the shadows' cost is measured frame by frame too.
// --effects off leaves out the feel of play (sparks, flashes, rising values, coins, the golden
// shimmer: the scene's "Game Feel" object), for their cost between two runs.
// --cubes replaces the line's objects with standing cube forms on and behind the lanes until about N
// riding cubes are in the scene;
// --only draws every frame one way (for the peak memory of one way); --shots writes the last frame
// of each way as PNG files. Prints p50 and p95 of each way, their main-thread CPU, draw calls and
// triangles (the picture's and the shadow map's), the CPU of Mesa's GL driver thread when it has
// one, and last "ratio: X" (new / naive median).

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "app/setup.h"
#include "game/conveyor_object.h"
#include "game/cube.h"
#include "game/game_manager.h"
#include "game/generator.h"
#include "game/level_manager.h"
#include "game/upgrade_manager.h"
#include "platform/assets/assets.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/prefs/preferences_store.h"
#include "platform/render/cube_form_renderer.h"
#include "platform/render/cube_surface.h"
#include "platform/render/render_context.h"
#include "platform/render/render_system.h"
#include "platform/scene/application.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/ui/text.h"

namespace {

constexpr glm::ivec2 SIZE{720, 1280};
constexpr float FRAME = 1.0f / 60.0f;

// Mesa's threaded dispatch runs the GL calls on a thread of its own, named "<program>:gl0": its
// CPU time per frame is the drawing work the main thread handed over. -1 when there is none.
clockid_t DriverThreadClock() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::ifstream comm(entry.path() / "comm");
    std::string name;
    if (!std::getline(comm, name) || !name.ends_with(":gl0")) continue;
    const auto tid = static_cast<unsigned>(std::stoi(entry.path().filename().string()));
    return static_cast<clockid_t>((~tid << 3) | 6u);  // the kernel's CPU clock of one thread
  }
  return -1;
}

double ClockMs(clockid_t clock) {
  timespec t{};
  if (clock == -1 || clock_gettime(clock, &t) != 0) return 0.0;
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double ThreadCpuMs() { return ClockMs(CLOCK_THREAD_CPUTIME_ID); }

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

struct Way {
  const char* name;
  bool forms;
  Engine::ShadowQuality shadows;
  std::vector<double> wall, cpu, driver;
  int drawCalls = 0, shadowDrawCalls = 0;
  int64_t triangles = 0, shadowTriangles = 0;
};

// Riding cubes in the scene: cubes of shown cube forms that no bullet has knocked loose.
int RidingCubes(Engine::World& world) {
  int n = 0;
  for (const auto& object : world.FindAllActive<ConveyorObject>()) {
    if (!object->m_voxelObject || !object->m_voxelObject->ActiveInHierarchy()) continue;
    for (const Engine::Ref<Cube>& cube : object->m_cubes)
      if (cube && !cube->Hitted() && cube->GetGameObject().ActiveInHierarchy()) ++n;
  }
  return n;
}

// The line emptied and refilled with standing cube forms of the level's templates, on both lanes
// and in rows behind them, until about `target` riding cubes are in the scene.
void ReplaceLineWithStandingForms(Engine::World& world, int target) {
  Generator& generator = *GameManager::Instance()->GetGenerator();
  generator.StopGenerating();
  for (const auto& object : world.FindAllActive<ConveyorObject>()) Engine::DestroyImmediate(&object->GetGameObject());
  auto levels = LevelManager::Instance()->GetCurrentLevelData(UpgradeManager::Instance()->GetLevel(UpgradeManager::UpgradeType::SIZE));
  const auto& queue = levels->objectQueue;
  int have = 0;
  for (int i = 0; have < target && i < 400; ++i) {
    const Engine::GameObject& original = queue[static_cast<size_t>(i) % queue.size()]->GetGameObject();
    const float x = -5.0f + 2.0f * static_cast<float>(i % 6), z = 2.6f * static_cast<float>(i / 6);
    auto copy = world.Instantiate(original, glm::vec3(x, 0.3f, z), original.GetTransform().Rotation());
    auto object = copy->GetComponent<ConveyorObject>();
    object->m_3dObject->SetActive(false);
    object->m_voxelObject->SetActive(true);
    for (const Engine::Ref<Cube>& cube : object->m_cubes) have += cube ? 1 : 0;
  }
}

// What a knocked cube costs its form: patching the surface (the cube's faces out, the neighbours'
// faces in) against building it again, over a block of 8 x 8 x 7 cubes (448, about a Castle).
void PatchOrRebuild() {
  std::vector<glm::ivec3> cells;
  std::vector<uint16_t> groups;
  for (int z = 0; z < 7; ++z)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        cells.push_back({x, y, z});
        groups.push_back(static_cast<uint16_t>((x + y) % 3));
      }
  const Engine::CubeSurface::Layout layout{.pitch = 0.16f, .size = 0.144f};
  Engine::CubeSurface surface;
  constexpr int ROUNDS = 200;
  double rebuildUs = 0.0, patchUs = 0.0;
  for (int round = 0; round < ROUNDS; ++round) {
    auto t0 = std::chrono::steady_clock::now();
    surface.Build(cells, groups, layout);
    auto t1 = std::chrono::steady_clock::now();
    // Cubes leave one by one from the front face inward, as bullets take them.
    for (int i = 0; i < 64; ++i) surface.Remove((i * 37) % static_cast<int>(cells.size()));
    auto t2 = std::chrono::steady_clock::now();
    rebuildUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
    patchUs += std::chrono::duration<double, std::micro>(t2 - t1).count() / 64.0;
  }
  std::printf("form of %zu cubes: rebuilt %.1f us, patched for one cube out %.2f us\n", cells.size(), rebuildUs / ROUNDS,
              patchUs / ROUNDS);
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 600, cubes = 0, warmUp = 1200;  // 20 s of warm-up: both lanes full of converted objects
  std::string only, shadows = "medium", shots, effects = "on";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i], value = argv[i + 1];
    if (key == "--frames") frames = std::max(2, std::atoi(value.c_str()));
    else if (key == "--warm-up") warmUp = std::max(60, std::atoi(value.c_str()));
    else if (key == "--cubes") cubes = std::max(0, std::atoi(value.c_str()));
    else if (key == "--only") only = value;
    else if (key == "--shadows") shadows = value;
    else if (key == "--shots") shots = value;
    else if (key == "--effects") effects = value;
    else {
      std::fprintf(stderr, "bench_frame: unknown option %s\n", key.c_str());
      return 2;
    }
  }

  PatchOrRebuild();
  const std::filesystem::path data = std::filesystem::temp_directory_path() / ("bench_frame_" + std::to_string(getpid()));
  std::filesystem::create_directories(data);
  Engine::Application::SetDataPath(data);
  Engine::Application::SetHeadless(true);
  Engine::Log::SetFile(data / "log.txt");
  if (auto opened = Engine::Application::Preferences().Open(data / "prefs.sqlite3"); !opened) {
    std::fprintf(stderr, "bench_frame: %s\n", opened.Error().c_str());
    return 1;
  }
  Engine::Application::Preferences().SetInt(UpgradeManager::LevelKey(UpgradeManager::UpgradeType::SIZE), 12);
  Engine::Application::Preferences().SetInt(UpgradeManager::LevelKey(UpgradeManager::UpgradeType::FIRE_RATIO), 12);
  Engine::Random::Seed(5);
  Engine::Clock::SetFixedUtcMs(Engine::Clock::UtcNowMs());

  Engine::RenderContext context;
  if (auto opened = context.Open({.headless = true, .size = SIZE}); !opened) {
    std::printf("skipped: %s\n", opened.Error().c_str());
    return 0;
  }
  Engine::Assets::SetRoot(App::AssetRoot());
  int code = 0;
  {
    Engine::World world;
    Engine::Assets::InstallSceneLoader(world);
    App::RegisterComponentTypes();
    if (auto added = App::AddSystems(world, context); !added) {
      std::fprintf(stderr, "bench_frame: %s\n", added.Error().c_str());
      return 1;
    }
    Engine::Screen::SetSize(SIZE.x, SIZE.y);
    if (auto loaded = world.LoadScene("Game"); !loaded) {
      std::fprintf(stderr, "bench_frame: %s\n", loaded.Error().c_str());
      return 1;
    }
    if (effects == "off")
      if (auto feel = world.Find("Game Feel")) feel->SetActive(false);
    if (auto ready = App::PrepareRendering(world, context); !ready) {
      std::fprintf(stderr, "bench_frame: %s\n", ready.Error().c_str());
      return 1;
    }
    auto* render = world.GetSystem<Engine::RenderSystem>();
    render->SetRenderEveryFrame(true);
    std::printf("context: %s\n", context.Description().c_str());

    // The finger: down on the play field after the start screen, then sweeping across the
    // converted side of the line and up and down over the forms.
    auto finger = [](double t) {
      return glm::vec2(SIZE.x * (0.45 + 0.3 * std::sin(t * 0.9)), SIZE.y * 0.55 + SIZE.x * 0.04 * std::sin(t * 2.3));
    };
    using Engine::ShadowQuality;
    const ShadowQuality quality = shadows == "off" ? ShadowQuality::OFF : shadows == "low" ? ShadowQuality::LOW
                                  : shadows == "high" ? ShadowQuality::HIGH : ShadowQuality::MEDIUM;
    std::vector<Way> ways = {{"new", true, quality, {}, {}, {}}, {"naive", false, quality, {}, {}, {}}};
    // "both": a third way, the new drawing without shadows, for the shadows' cost.
    if (shadows == "both") ways.push_back({"new, no shadows", true, ShadowQuality::OFF, {}, {}, {}});
    int total = warmUp + frames;
    clockid_t driverClock = -1;
    for (int frame = 0; frame < total; ++frame) {
      const double t = frame * static_cast<double>(FRAME);
      if (frame == 30) Engine::Input::QueueDown(0, finger(t));
      else if (frame > 30) Engine::Input::QueueMove(0, finger(t));
      if (frame == warmUp && cubes > 0) ReplaceLineWithStandingForms(world, cubes);
      const bool measured = frame >= warmUp;
      Way& way = only == "naive" ? ways[1] : only == "new" ? ways[0] : ways[static_cast<size_t>(frame) % ways.size()];
      render->SetDrawCubeForms(way.forms);
      render->SetScreenSizedDetail(way.forms);
      Engine::Text::SetGlyphAtlas(way.forms);
      Engine::Lighting lighting = render->GetRenderer().GetLighting();
      lighting.shadows = way.shadows;
      render->GetRenderer().SetLighting(lighting);
      if (frame == 0) driverClock = DriverThreadClock();
      const auto w0 = std::chrono::steady_clock::now();
      const double c0 = ThreadCpuMs(), d0 = ClockMs(driverClock);
      world.Frame(FRAME);
      glFinish();
      const double c1 = ThreadCpuMs(), d1 = ClockMs(driverClock);
      const auto w1 = std::chrono::steady_clock::now();
      if (!measured) continue;
      way.wall.push_back(std::chrono::duration<double, std::milli>(w1 - w0).count());
      way.cpu.push_back(c1 - c0);
      way.driver.push_back(d1 - d0);
      way.drawCalls = std::max(way.drawCalls, render->GetRenderer().Stats().drawCalls);
      way.triangles = std::max(way.triangles, render->GetRenderer().Stats().triangles);
      way.shadowDrawCalls = std::max(way.shadowDrawCalls, render->GetRenderer().Stats().shadowDrawCalls);
      way.shadowTriangles = std::max(way.shadowTriangles, render->GetRenderer().Stats().shadowTriangles);
      if (!shots.empty() && frame + static_cast<int>(ways.size()) >= total) {
        std::filesystem::create_directories(shots);
        if (auto shot = context.Screenshot(std::filesystem::path(shots) / (std::string(way.name).substr(0, std::string(way.name).find(',')) + (way.shadows == Engine::ShadowQuality::OFF ? "-no-shadows" : "") + ".png")); !shot)
          std::fprintf(stderr, "bench_frame: %s\n", shot.Error().c_str());
      }
    }
    std::printf("riding cubes: %d  frames: %d (after %d warm-up)\n", RidingCubes(world), frames, warmUp);
    for (const Way& w : ways) {
      if (w.wall.empty()) continue;
      std::printf("%-15s p50 %6.2f ms  p95 %6.2f ms  main-thread CPU p50 %5.2f ms  p95 %5.2f ms  draw calls %4d  triangles %7lld"
                  "  shadow map: calls %3d  triangles %6lld\n",
                  w.name, Percentile(w.wall, 0.5), Percentile(w.wall, 0.95), Percentile(w.cpu, 0.5), Percentile(w.cpu, 0.95),
                  w.drawCalls, static_cast<long long>(w.triangles), w.shadowDrawCalls, static_cast<long long>(w.shadowTriangles));
    }
    if (driverClock != -1)
      for (const Way& w : ways)
        if (!w.wall.empty())
          std::printf("%-15s GL driver thread CPU p50 %5.2f ms  p95 %5.2f ms  (Mesa's threaded dispatch)\n", w.name,
                      Percentile(w.driver, 0.5), Percentile(w.driver, 0.95));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident: %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    if (!ways[0].wall.empty() && !ways[1].wall.empty())
      std::printf("ratio: %.3f\n", Percentile(ways[0].wall, 0.5) / Percentile(ways[1].wall, 0.5));
  }
  context.Close();
  std::filesystem::remove_all(data);
  return code;
}
