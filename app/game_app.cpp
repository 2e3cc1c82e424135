/*
 * Carries one run of the game from parsed options to an exit code. Run reads the script, opens the
 * recording and calls Start, then hands over to the headless or the windowed loop and ends with
 * Finish. In each pass a loop applies the script events that are due, steps the world unless
 * paused, and moves the timeline on. The loops share the pause flag, the script position, the
 * recorder and the failure flag, which Finish also sets. The order matters: a recording's header
 * must be read before Start, which uses its seed and clock, and OpenRecording must follow Start,
 * which fixes the starting time.
 */
#include "app/game_app.h"

#include <SDL.h>
#include "platform/render/gl.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>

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
// Seconds on a clock that never goes back, even when the system time is changed. Its zero point is
// arbitrary, so only differences between two calls mean anything.
double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

GameApp::GameApp(Options options) : m_options(std::move(options)) {}

// The world goes first because AddSystems gave it the context to work with. Left to the members'
// own order the context would go first, as it is declared after the world.
GameApp::~GameApp() {
  m_world.reset();
  m_context.Close();
}

// The size is set first, because the safe area is worked out from the width and height read back
// from the screen. With both insets zero no safe area is set here.
void GameApp::SetScreen(glm::ivec2 size) const {
  Engine::Screen::SetSize(size.x, size.y);
  if (m_options.insetTop == 0 && m_options.insetBottom == 0) return;
  Engine::Screen::SetSafeArea(InsetSafeArea(m_options, {Engine::Screen::Width(), Engine::Screen::Height()}));
}

double GameApp::WallSeconds() const { return Now() - m_startWall; }

// Each step leans on the ones before it, and the first failure is returned at once. Run then ends
// with 1 without calling Finish, so the destructor does the teardown.
Engine::Status GameApp::Start() {
  m_startWall = Now();
  std::error_code ec;
  std::filesystem::create_directories(m_options.dataDir, ec);
  // A folder that already exists is not an error here; only a real failure to make or reach it
  // sets the code.
  if (ec) return Engine::Status::Fail("cannot create the data folder " + m_options.dataDir.string() + ": " + ec.message());
  // Before anything in the folder is opened: a second copy would save over this one's progress.
  if (auto locked = m_lock.Acquire(m_options.dataDir); !locked) return locked;
  Engine::Application::SetDataPath(m_options.dataDir);
  Engine::Application::SetHeadless(m_options.headless);
  Engine::Log::SetFile(m_options.dataDir / "log.txt");
  Engine::Log::SetVerbose(m_options.verbose);
  if (auto opened = Engine::Application::Preferences().Open(m_options.dataDir / "prefs.sqlite3"); !opened)
    return Engine::Status::Fail("cannot open the preferences store: " + opened.Error());


  // The seed and the fixed clock are in place before the world is made, so everything the scene
  // does while loading already runs on them. A headless clock then stands still until RunHeadless
  // moves it.
  if (m_options.seed) Engine::Random::Seed(*m_options.seed);
  if (m_options.headless) Engine::Clock::SetFixedUtcMs(m_replayClockMs.value_or(Engine::Clock::UtcNowMs()));
  // Read after the clock was fixed, so a headless recording names the very millisecond its run
  // began at.
  m_startUtcMs = Engine::Clock::UtcNowMs();

  Engine::Assets::SetRoot(AssetRoot());
  m_world = std::make_unique<Engine::World>();
  Engine::Assets::InstallSceneLoader(*m_world);
  RegisterComponentTypes();
  if (auto added = AddSystems(*m_world, m_context); !added) return added;
  SetScreen({m_options.width, m_options.height});
  return m_world->LoadScene(m_options.scene);
}

// Returns early with its own message when the script, the recording file or the start fails; no
// report is written then.
int GameApp::Run() {
  // A bad script is a bad command line: refused before anything starts.
  if (!m_options.script.empty()) {
    if (auto loaded = LoadScript(m_options.script, m_script); !loaded) {
      std::cerr << "conveyor-game: " << loaded.Error() << '\n';
      return 2;
    }
    // One such event anywhere in the script switches the whole run to timed frames. This is
    // settled before the start because Timeline and the recording's header depend on it.
    for (const ScriptEvent& e : m_script) m_timedFrames = m_timedFrames || e.verb == ScriptEvent::Verb::FRAMES;
    if (auto header = ReadRecordingHeader(); !header) {
      std::cerr << "conveyor-game: " << header.Error() << '\n';
      return 2;
    }
  }
  // The file is opened before the start, so a path that cannot be written ends the run early. Its
  // header waits for OpenRecording, which needs the starting clock.
  if (!m_options.record.empty())
    if (auto opened = m_recorder.Open(m_options.record); !opened) {
      std::cerr << "conveyor-game: --record: " << opened.Error() << '\n';
      return 1;
    }
  if (auto started = Start(); !started) {
    std::cerr << "conveyor-game: " << started.Error() << '\n';
    return 1;
  }
  OpenRecording();
#ifdef __EMSCRIPTEN__
  // In a page the frames run from the browser's callback after main returns; the page never quits.
  if (!m_options.headless) return StartInBrowser();
#endif
  int code = m_options.headless ? RunHeadless() : RunWindowed();
  Finish();
  // A loop's own failure code comes first. Failures that let the run go on, such as a missed
  // screenshot or a failed save, were kept in m_failed and give 1 here.
  return code != 0 ? code : (m_failed ? 1 : 0);
}

// Does nothing for a script that is not a recording. For a recording it fills in what the command
// line left open and returns a failure for a malformed value.
Engine::Status GameApp::ReadRecordingHeader() {
  ScriptHeader header = LoadScriptHeader(m_options.script);
  if (!IsRecording(header)) return Engine::Status::Ok();
  m_replaying = true;
  const std::string where = m_options.script.string() + ": the recording's header has a bad ";
  // The whole text must be a number that fits the type: "12" passes, while "12x", an empty text
  // and one too large for the type are refused.
  auto integer = [&header](const char* key, auto& value) {
    const std::string& text = header[key];
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
  };
  uint64_t seed = 0;
  if (!integer("seed", seed)) return Engine::Status::Fail(where + "seed " + QuoteShort(header["seed"]));
  int64_t clock = 0;
  if (!integer("clock", clock) || clock < 0) return Engine::Status::Fail(where + "clock " + QuoteShort(header["clock"]));
  if (!m_options.seed) m_options.seed = seed;
  // Start uses this only in a headless run; a window keeps the real clock.
  m_replayClockMs = clock;
  if (header.count("fps") > 0 && !m_options.fpsGiven) {
    char* end = nullptr;
    const std::string& text = header["fps"];
    double fps = std::strtod(text.c_str(), &end);
    // The rate is optional, but one that is given must be wholly a number. "60x" stops at the x
    // and is refused, and the negated range test also turns away NaN, which fails every
    // comparison.
    if (text.empty() || *end != '\0' || !(fps >= 1.0 && fps <= 1000.0))
      return Engine::Status::Fail(where + "fps " + QuoteShort(text));
    m_options.fps = fps;
  }
  const std::string version = ProgramVersion();
  const std::string assets = AssetsFingerprint(AssetRoot());
  // A mismatch is only reported; the replay still runs.
  if (header["version"] != version || header["assets"] != assets)
    std::cerr << "conveyor-game: " << m_options.script.string() << " was recorded by version "
              << QuoteShort(header["version"]) << " with assets " << QuoteShort(header["assets"]) << "; this is version "
              << version << " with assets " << assets << ", so the replay may not be the same game\n";
  return Engine::Status::Ok();
}

void GameApp::OpenRecording() {
  if (!m_recorder.IsOpen()) return;
  RecordingHeader header;
  header.version = ProgramVersion();
  header.assets = AssetsFingerprint(AssetRoot());
  // Without a seed option Start leaves the generator unseeded, so the header names the default
  // seed.
  header.seed = m_options.seed.value_or(Engine::Random::DEFAULT_SEED);
  header.clockMs = m_startUtcMs;
  // A fixed-step headless run is told by its frame rate; anything else by each frame's duration.
  header.fps = m_options.headless && !m_timedFrames ? m_options.fps : 0.0;
  header.command = m_options.commandLine;
  m_recorder.WriteHeader(header);
  // The observer holds a pointer to this object, so Finish takes it away before the world is torn
  // down.
  SetDirectClickObserver([this](const std::string& name) { m_recorder.Press(Timeline(), name); });
}

// Seconds into the run, on one of two counters. Fixed-step headless runs derive it from the frame
// index; the others sum whole microseconds, so 1500000 gives 1.5. In a window that sum stands
// still while the game is paused.
double GameApp::Timeline() const {
  if (m_options.headless && !m_timedFrames) return m_headlessTimeline;
  return static_cast<double>(m_timelineUs) / 1e6;
}

// Called after m_paused has changed, with the state from before; equal states mean nothing
// happened and nothing is recorded.
void GameApp::NotePause(bool wasPaused, double timeline) {
  if (wasPaused == m_paused) return;
  if (m_paused) {
    m_recorder.Pause(timeline);
    return;
  }
  // A headless clock follows the timeline; a window's runs on while paused, and the replay shifts
  // its clock by the difference.
  double away = 0.0;
  if (!m_options.headless) {
    // Where the clock would stand had only frames and known shifts moved it. With a start at
    // 1000000 ms, 5 s of frames and no shift that is 1005000; if the clock now reads 1035000, the
    // player was away for 30 s.
    const double expectedMs = static_cast<double>(m_startUtcMs) + static_cast<double>(m_timelineUs) / 1000.0 +
                              m_shiftSeconds * 1000.0;
    away = (static_cast<double>(Engine::Clock::UtcNowMs()) - expectedMs) / 1000.0;
    // The absence joins the known shifts, so the next resume does not count it a second time. It
    // is kept to whole milliseconds.
    m_shiftSeconds += std::round(away * 1000.0) / 1000.0;
  }
  m_recorder.Resume(timeline, away);
}

// Applies the events that are due, in script order, and stops at the first later one, so the list
// must be sorted by time. The small slack keeps an event at 0.05 s on frame 3 at 60 frames a
// second even when the multiplied frame time rounds a hair low.
void GameApp::ApplyScriptEvents(double timeline) {
  while (m_nextEvent < m_script.size() && m_script[m_nextEvent].at <= timeline + 1e-9) Apply(m_script[m_nextEvent++]);
}

void GameApp::Apply(const ScriptEvent& e) {
  using Verb = ScriptEvent::Verb;
  switch (e.verb) {
    case Verb::DOWN: Engine::Input::QueueDown(e.finger, {e.x, e.y}); break;
    case Verb::MOVE: Engine::Input::QueueMove(e.finger, {e.x, e.y}); break;
    case Verb::UP:
      if (e.hasPoint) Engine::Input::QueueUp(e.finger, {e.x, e.y});
      else Engine::Input::QueueUp(e.finger);
      break;
    // Several such events add up to one queue. RunHeadless walks it by index and takes nothing
    // out.
    case Verb::FRAMES: m_frameQueue.insert(m_frameQueue.end(), e.framesUs.begin(), e.framesUs.end()); break;
    case Verb::BACK: Engine::Input::QueueBack(); break;
    case Verb::PAUSE:
      // A pause while already paused is ignored, so neither the world nor the recording sees it
      // twice. The flag changes before NotePause, which compares it with the old state.
      if (!m_paused) {
        m_paused = true;
        m_world->Pause(true);
        NotePause(false, Timeline());
      }
      break;
    case Verb::RESUME:
      if (m_paused) {
        m_paused = false;
        m_world->Pause(false);
        NotePause(true, Timeline());
      }
      break;
    case Verb::CLOCK:
      Engine::Clock::Shift(e.seconds);
      // Counted as a known shift, so NotePause does not take it for time the player was away.
      m_shiftSeconds += e.seconds;
      m_recorder.ClockShift(Timeline(), e.seconds);
      break;
    case Verb::PRESS:
      // A recording's presses were direct clicks: its taps are in its input lines.
      if (!(m_replaying ? ClickControl(*m_world, e.text) : PressControl(*m_world, e.text))) {
        // The run goes on after a missing control; the logged line turns into exit code 1 only
        // under --strict.
        Engine::Log::Error("script line " + std::to_string(e.line) + ": no active control named " + QuoteShort(e.text));
      }
      break;
    case Verb::SCREENSHOT:
      // Events are applied before the frame is stepped, so the picture shows the world as the
      // previous frame left it.
      if (!TakeScreenshot(e.text)) m_failed = true;
      break;
    case Verb::QUIT: m_quit = true; break;
  }
}

// Opens a hidden context on first use, so headless runs without screenshots never need one. If it
// cannot be opened, later calls fail at once without repeating the message. In a window the
// context is already open and the set-up is skipped.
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

// Steps as fast as the machine allows; game time comes from the frame count or the script's
// durations, never from the wall clock.
int GameApp::RunHeadless() {
  const double frameTime = 1.0 / m_options.fps;
  // A recording runs to its closing `quit` unless the command line gives a length.
  const int64_t limit = m_replaying && !m_options.frames && !m_options.seconds ? std::numeric_limits<int64_t>::max()
                                                                              : HeadlessFrameLimit(m_options);
  int64_t utc = Engine::Clock::UtcNowMs();
  // The limit counts frames of the timeline, paused ones too, so a run always ends there; the
  // world steps only while not paused, and a pause nothing can end stops the run.
  int64_t i = 0;
  for (; i < limit && !m_quit && !Engine::Application::QuitRequested(); ++i) {
    m_headlessTimeline = static_cast<double>(i) * frameTime;
    if (m_paused && m_nextEvent >= m_script.size()) break;
    const double timeline = Timeline();
    ApplyScriptEvents(timeline);
    // A quit takes effect before the frame at its time is stepped.
    if (m_quit) break;
    // A script that gives frame durations (a recording of a window) steps by them.
    int64_t stepUs = std::llround(frameTime * 1e6);
    // The queue is used only by frames that step the world, so a pause leaves it untouched. Once
    // it runs out, steps fall back to the fixed frame time.
    if (m_timedFrames && !m_paused && m_frameQueueAt < m_frameQueue.size()) stepUs = m_frameQueue[m_frameQueueAt++];
    // Without timed frames the exact frame time is used, not the rounded one: at 60 frames a
    // second the microsecond count would be 16667 instead of 16666.67.
    const float step = m_timedFrames ? static_cast<float>(static_cast<double>(stepUs) / 1e6) : static_cast<float>(frameTime);
    if (!m_paused) {
      if (m_options.autoplay) m_autoplayer.Step(*m_world, Engine::Time::GameTime(), m_options.width, m_options.height);
      m_recorder.BeforeFrame(timeline);
      m_eventTimes.Before();
      m_cpuEventTimes.Before();
      // The autoplayer and the recorder's preparation come before this, so their cost stays out of
      // the frame times.
      double begin = Now();
      const double cpuBegin = ThreadCpuMs();
      m_world->Frame(step);
      const double cpu = ThreadCpuMs() - cpuBegin;
      const double ms = (Now() - begin) * 1000.0;
      m_times.Add(ms);
      m_eventTimes.After(ms);
      m_cpuTimes.Add(cpu);
      m_cpuEventTimes.After(cpu);
      ++m_frames;
      // A fixed-step recording needs no durations, since the frame rate in its header tells them.
      if (m_timedFrames) m_recorder.FrameDone(stepUs);
      Engine::Counters::Max("objects_alive_max", static_cast<int64_t>(m_world->ObjectCount()));
    }
    // Time away passes for the clock too, so a paused run sees its absence.
    if (m_timedFrames) {
      m_timelineUs += stepUs;
      Engine::Clock::SetFixedUtcMs(utc + m_timelineUs / 1000);
    } else {
      // Set from the start plus the whole time so far, not added to frame by frame, so rounding
      // cannot pile up: at 60 frames a second the clock reads 17, 33 and 50 ms after the first
      // three frames.
      Engine::Clock::SetFixedUtcMs(utc + static_cast<int64_t>(std::llround(static_cast<double>(i + 1) * frameTime * 1000.0)));
    }
  }
  // Moves the timeline to the end of the last frame, so the recording closes at 10 s after 600
  // frames at 60 a second, not at the start of the 600th.
  m_headlessTimeline = static_cast<double>(i) * frameTime;
  if (!m_options.screenshot.empty() && !TakeScreenshot(m_options.screenshot)) m_failed = true;
  return 0;
}

// Steps by measured time. A failure to open or prepare the window returns 1, and Run still calls
// Finish.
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
  // One frame drawn and thrown away before the first is shown: the driver builds its shader
  // variants for the scene's states here, not in the middle of the first frame.
  {
    const double warm = Now();
    RenderNow(*m_world);
    // Waits for the driver to finish the work, so the logged time covers all of it.
    glFinish();
    Engine::Log::Debug("shaders warmed up in " + std::to_string(std::lround((Now() - warm) * 1000.0)) + " ms");
  }
  // Taken after the warm-up, which would otherwise count into the first step.
  double last = Now();
  const double runStart = last;
  int64_t loops = 0;  // frames and paused waits: --frames ends a paused run too
  while (!m_quit && !Engine::Application::QuitRequested()) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      const bool wasPaused = m_paused;
      HandleWindowEvent(event, *m_world, m_paused, m_quit);
      // Checked after each event, so a pause and a resume that arrive together are both recorded.
      NotePause(wasPaused, Timeline());
    }
    // Script times run on the wall clock since start, pauses included, like a player's.
    ApplyScriptEvents(Now() - runStart);
    if (m_quit) break;
    double now = Now();
    // Whole microseconds, so a recording's durations replay as the very same steps.
    const int64_t stepUs = std::max<int64_t>(1, std::llround(std::min(now - last, 0.1) * 1e6));
    const float dt = static_cast<float>(static_cast<double>(stepUs) / 1e6);
    // Updated in paused passes too, so the first step after a resume does not span the pause.
    last = now;
    if (m_paused) {
      if ((m_options.frames && ++loops >= *m_options.frames) || (m_options.seconds && now - runStart >= *m_options.seconds))
        break;
      SDL_Delay(50);
      continue;
    }
    double begin = Now();
    glm::ivec2 size = m_context.ScreenSize();
    // Repeated each frame, so a resized window takes effect before the world is stepped.
    SetScreen(size);
    if (m_options.autoplay) m_autoplayer.Step(*m_world, Engine::Time::GameTime(), size.x, size.y);
    m_recorder.BeforeFrame(Timeline());
    m_world->Frame(dt);
    m_recorder.FrameDone(stepUs);
    // Moved on only after the frame, because the recorder is given the time at which a frame
    // starts.
    m_timelineUs += stepUs;
    m_context.Present();
    // The first frame carries the start-up's last costs: reported on its own, out of the percentiles.
    if (m_frames == 0) m_firstFrameMs = (Now() - begin) * 1000.0;
    else m_times.Add((Now() - begin) * 1000.0);
    ++m_frames;
    Engine::Counters::Max("objects_alive_max", static_cast<int64_t>(m_world->ObjectCount()));
    if (m_options.frames && ++loops >= *m_options.frames) break;
    if (m_options.seconds && now - runStart >= *m_options.seconds) break;
    int target = Engine::Application::TargetFrameRate();
    if (target > 0) {
      // What is left of the frame's share: at a target of 60, a pass that took 6 ms leaves 10.7
      // and sleeps 10. A target of zero or less means no waiting here.
      double spare = 1.0 / target - (Now() - now);
      if (spare > 0.001) SDL_Delay(static_cast<Uint32>(spare * 1000.0));
    }
  }
  if (!m_options.screenshot.empty() && !TakeScreenshot(m_options.screenshot)) m_failed = true;
  return 0;
}

// The order is fixed: the recording closes, the world quits, the report is built while the world
// still exists, then come teardown, save, error count and the report file.
void GameApp::Finish() {
  // Quitting from a pause goes straight to the quit steps: resuming first would count a session,
  // send an activation and run the resume steps of a game that is closing.
  if (auto closed = m_recorder.Close(Timeline()); !closed) {
    std::cerr << "conveyor-game: --record: " << closed.Error() << '\n';
    m_failed = true;
  }
  SetDirectClickObserver(nullptr);
  if (m_world) m_world->Quit();
  nlohmann::json report;
  if (!m_options.report.empty()) {
    // The last frame's length is added so the total reaches the end of that frame; with no frame
    // run there is nothing to add.
    double gameSeconds = Engine::Time::GameTime() + (m_frames > 0 ? Engine::Time::DeltaTime() : 0.0);
    if (auto* render = m_world ? m_world->GetSystem<Engine::RenderSystem>() : nullptr)
      Engine::Counters::Max("draw_calls_max", render->MaxDrawCalls());
    report = BuildReport(m_frames, gameSeconds, WallSeconds(), m_times, &m_eventTimes,
                         m_options.headless ? &m_cpuTimes : nullptr, &m_cpuEventTimes);
    if (!m_options.headless) report["first_frame_ms"] = m_firstFrameMs;
    if (m_options.autoplay) {
      m_autoplayer.Finish(*m_world, gameSeconds);
      report["autoplay_purchases"] = m_autoplayer.Purchases();
      report["autoplay_rockets"] = m_autoplayer.Rockets();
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
  // Counted after the save, so a failed save is among the errors that --strict looks at.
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
  // Tested apart from the error lines, so a strict run can print both messages.
  if (const int64_t overflows = Engine::Counters::Get("ui_text_overflows"); m_options.strict && overflows > 0) {
    std::cerr << "conveyor-game: --strict: " << overflows << (overflows == 1 ? " label's text" : " labels' texts")
              << " did not fit the box\n";
    m_failed = true;
  }
}

}  // namespace App
