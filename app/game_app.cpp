#include "app/game_app.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <iostream>

#include "app/setup.h"
#include "platform/assets/assets.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/scene/counters.h"
#include "platform/render/render_system.h"
#include "platform/prefs/preferences_store.h"
#include "platform/scene/application.h"
#include "platform/scene/counters.h"
#include "platform/scene/log.h"
#include "platform/scene/time.h"

namespace App {

namespace {
double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

GameApp::GameApp(Options options) : m_options(std::move(options)) {}

GameApp::~GameApp() {
  m_world.reset();
  m_context.Close();
}

double GameApp::WallSeconds() const { return Now() - m_startWall; }

Engine::Status GameApp::Start() {
  m_startWall = Now();
  std::error_code ec;
  std::filesystem::create_directories(m_options.dataDir, ec);
  if (ec) return Engine::Status::Fail("cannot create the data folder " + m_options.dataDir.string() + ": " + ec.message());
  Engine::Application::SetDataPath(m_options.dataDir);
  Engine::Application::SetHeadless(m_options.headless);
  Engine::Log::SetFile(m_options.dataDir / "log.txt");
  Engine::Log::SetVerbose(m_options.verbose);
  if (auto opened = Engine::Application::Preferences().Open(m_options.dataDir / "prefs.sqlite3"); !opened)
    return Engine::Status::Fail("cannot open the preferences store: " + opened.Error());


  if (m_options.seed) Engine::Random::Seed(*m_options.seed);
  if (m_options.headless) Engine::Clock::SetFixedUtcMs(Engine::Clock::UtcNowMs());

  Engine::Assets::SetRoot(AssetRoot());
  m_world = std::make_unique<Engine::World>();
  Engine::Assets::InstallSceneLoader(*m_world);
  RegisterComponentTypes();
  if (auto added = AddSystems(*m_world, m_context); !added) return added;
  Engine::Screen::SetSize(m_options.width, m_options.height);
  return m_world->LoadScene(m_options.scene);
}

int GameApp::Run() {
  // A bad script is a bad command line: refused before anything starts.
  if (!m_options.script.empty())
    if (auto loaded = LoadScript(m_options.script, m_script); !loaded) {
      std::cerr << "conveyor-game: " << loaded.Error() << '\n';
      return 2;
    }
  if (auto started = Start(); !started) {
    std::cerr << "conveyor-game: " << started.Error() << '\n';
    return 1;
  }
  int code = m_options.headless ? RunHeadless() : RunWindowed();
  Finish();
  return code != 0 ? code : (m_failed ? 1 : 0);
}

void GameApp::ApplyScriptEvents(double timeline) {
  while (m_nextEvent < m_script.size() && m_script[m_nextEvent].at <= timeline + 1e-9) Apply(m_script[m_nextEvent++]);
}

void GameApp::Apply(const ScriptEvent& e) {
  using Verb = ScriptEvent::Verb;
  switch (e.verb) {
    case Verb::DOWN: Engine::Input::QueueDown(e.finger, {e.x, e.y}); break;
    case Verb::MOVE: Engine::Input::QueueMove(e.finger, {e.x, e.y}); break;
    case Verb::UP: Engine::Input::QueueUp(e.finger); break;
    case Verb::BACK: Engine::Input::QueueBack(); break;
    case Verb::PAUSE:
      if (!m_paused) {
        m_paused = true;
        m_world->Pause(true);
      }
      break;
    case Verb::RESUME:
      if (m_paused) {
        m_paused = false;
        m_world->Pause(false);
      }
      break;
    case Verb::CLOCK: Engine::Clock::Shift(e.seconds); break;
    case Verb::PRESS:
      if (!PressControl(*m_world, e.text)) {
        Engine::Log::Error("script line " + std::to_string(e.line) + ": no active control named " + QuoteShort(e.text));
      }
      break;
    case Verb::SCREENSHOT:
      if (!TakeScreenshot(e.text)) m_failed = true;
      break;
    case Verb::QUIT: m_quit = true; break;
  }
}

bool GameApp::TakeScreenshot(const std::filesystem::path& file) {
  if (!m_context.IsOpen()) {
    if (m_renderTried) return false;
    m_renderTried = true;
    Engine::RenderContextSettings settings;
    settings.headless = true;
    settings.size = {m_options.width, m_options.height};
    if (auto opened = m_context.Open(settings); !opened) {
      std::cerr << "conveyor-game: cannot take a screenshot: no GL context can be had: " << opened.Error() << '\n';
      return false;
    }
    if (auto ready = PrepareRendering(*m_world, m_context); !ready) {
      std::cerr << "conveyor-game: cannot take a screenshot: " << ready.Error() << '\n';
      return false;
    }
  }
  RenderNow(*m_world);
  if (auto shot = m_context.Screenshot(file); !shot) {
    std::cerr << "conveyor-game: " << shot.Error() << '\n';
    return false;
  }
  return true;
}

int GameApp::RunHeadless() {
  const double frameTime = 1.0 / m_options.fps;
  const int64_t limit = HeadlessFrameLimit(m_options);
  int64_t utc = Engine::Clock::UtcNowMs();
  // The limit counts frames of the timeline, paused ones too, so a run always ends there; the
  // world steps only while not paused, and a pause nothing can end stops the run.
  for (int64_t i = 0; i < limit && !m_quit && !Engine::Application::QuitRequested(); ++i) {
    if (m_paused && m_nextEvent >= m_script.size()) break;
    const double timeline = static_cast<double>(i) * frameTime;
    ApplyScriptEvents(timeline);
    if (m_quit) break;
    if (!m_paused) {
      if (m_options.autoplay) m_autoplayer.Step(*m_world, Engine::Time::GameTime(), m_options.width, m_options.height);
      double begin = Now();
      m_world->Frame(static_cast<float>(frameTime));
      m_times.Add((Now() - begin) * 1000.0);
      ++m_frames;
      Engine::Counters::Max("objects_alive_max", static_cast<int64_t>(m_world->ObjectCount()));
    }
    // Time away passes for the clock too, so a paused run sees its absence.
    Engine::Clock::SetFixedUtcMs(utc + static_cast<int64_t>(std::llround(static_cast<double>(i + 1) * frameTime * 1000.0)));
  }
  if (!m_options.screenshot.empty() && !TakeScreenshot(m_options.screenshot)) m_failed = true;
  return 0;
}

int GameApp::RunWindowed() {
  Engine::RenderContextSettings settings;
  settings.size = {m_options.width, m_options.height};
  settings.title = "Conveyor";
  if (auto opened = m_context.Open(settings); !opened) {
    std::cerr << "conveyor-game: cannot open a window: " << opened.Error() << '\n';
    return 1;
  }
  m_renderTried = true;
  if (auto ready = PrepareRendering(*m_world, m_context); !ready) {
    std::cerr << "conveyor-game: cannot render: " << ready.Error() << '\n';
    return 1;
  }
  double last = Now();
  const double runStart = last;
  int64_t loops = 0;  // frames and paused waits: --frames ends a paused run too
  while (!m_quit && !Engine::Application::QuitRequested()) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleWindowEvent(event, *m_world, m_paused, m_quit);
    // Script times run on the wall clock since start, pauses included, like a player's.
    ApplyScriptEvents(Now() - runStart);
    if (m_quit) break;
    double now = Now();
    float dt = static_cast<float>(std::min(now - last, 0.1));
    last = now;
    if (m_paused) {
      if ((m_options.frames && ++loops >= *m_options.frames) || (m_options.seconds && now - runStart >= *m_options.seconds))
        break;
      SDL_Delay(50);
      continue;
    }
    double begin = Now();
    glm::ivec2 size = m_context.ScreenSize();
    Engine::Screen::SetSize(size.x, size.y);
    if (m_options.autoplay) m_autoplayer.Step(*m_world, Engine::Time::GameTime(), size.x, size.y);
    m_world->Frame(dt);
    m_context.Present();
    m_times.Add((Now() - begin) * 1000.0);
    ++m_frames;
    if (m_options.frames && ++loops >= *m_options.frames) break;
    if (m_options.seconds && now - runStart >= *m_options.seconds) break;
    int target = Engine::Application::TargetFrameRate();
    if (target > 0) {
      double spare = 1.0 / target - (Now() - now);
      if (spare > 0.001) SDL_Delay(static_cast<Uint32>(spare * 1000.0));
    }
  }
  if (!m_options.screenshot.empty() && !TakeScreenshot(m_options.screenshot)) m_failed = true;
  return 0;
}

void GameApp::Finish() {
  // Quitting from a pause goes straight to the quit steps: resuming first would count a session,
  // send an activation and run the resume steps of a game that is closing.
  if (m_world) m_world->Quit();
  nlohmann::json report;
  if (!m_options.report.empty()) {
    double gameSeconds = Engine::Time::GameTime() + (m_frames > 0 ? Engine::Time::DeltaTime() : 0.0);
    if (auto* render = m_world ? m_world->GetSystem<Engine::RenderSystem>() : nullptr)
      Engine::Counters::Max("draw_calls_max", render->MaxDrawCalls());
    report = BuildReport(m_frames, gameSeconds, WallSeconds(), m_times);
    if (m_options.autoplay) {
      m_autoplayer.Finish(*m_world, gameSeconds);
      report["autoplay_purchases"] = m_autoplayer.Purchases();
      report["autoplay_first_purchase_s"] = std::round(m_autoplayer.FirstPurchaseTime() * 100.0) / 100.0;
      report["autoplay_purchase_times"] = m_autoplayer.PurchaseTimes();
      report["timeline"] = m_autoplayer.Timeline();
    }
  }
  // The teardown's hooks run before the last save and the error count, so what they change is
  // saved and what they log is counted.
  m_world.reset();
  m_context.Close();
  if (auto flushed = Engine::Application::Preferences().Flush(); !flushed) {
    Engine::Log::Error("cannot save: " + flushed.Error());
    m_failed = true;
  }
  const int errors = Engine::Log::ErrorCount();
  if (!m_options.report.empty()) {
    report["errors_logged"] = errors;
    if (auto written = WriteReport(m_options.report, report); !written) {
      std::cerr << "conveyor-game: " << written.Error() << '\n';
      m_failed = true;
    }
  }
  if (m_options.strict && errors > 0) {
    std::cerr << "conveyor-game: --strict: " << errors << (errors == 1 ? " error line was" : " error lines were")
              << " logged\n";
    m_failed = true;
  }
  if (const int64_t overflows = Engine::Counters::Get("ui_text_overflows"); m_options.strict && overflows > 0) {
    std::cerr << "conveyor-game: --strict: " << overflows << (overflows == 1 ? " label's text" : " labels' texts")
              << " did not fit the box\n";
    m_failed = true;
  }
}

}  // namespace App
