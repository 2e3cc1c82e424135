#pragma once
// The program: sets up the engine, loads the first scene, runs the frame loop (in a window in real
// time, or headless at a fixed frame time), feeds it window events or script lines, and writes the
// report at exit.

#include <memory>
#include <vector>

#include "app/autoplayer.h"
#include "app/command_line.h"
#include "app/report.h"
#include "app/script.h"
#include "platform/render/render_context.h"
#include "platform/scene/world.h"

namespace App {

class GameApp {
public:
  explicit GameApp(Options options);
  ~GameApp();
  /// Runs to the end; returns the exit code (0 done, 1 failure, also any error line under
  /// --strict; 2 a bad script).
  int Run();

#ifdef __EMSCRIPTEN__
  // The browser build (browser_page.cpp): the page calls back once a frame instead of a loop.
  /// One frame of the page: its events, then a world frame, like one pass of RunWindowed.
  void BrowserFrame();
  /// The page went hidden (pause: the game saves) or was shown again (resume).
  void SetPageHidden(bool hidden);
  /// Frames run so far (the page's frame rate is measured from it).
  int64_t Frames() const { return m_frames; }
  /// The frame times so far as JSON, for the page's test hooks.
  std::string FrameTimeSummary() const { return m_times.Summary().dump(); }
  /// The world, for the page's test hooks.
  Engine::World* GetWorld() const { return m_world.get(); }
#endif

private:
#ifdef __EMSCRIPTEN__
  int StartInBrowser();
  double m_lastFrame = 0.0;
  int m_errorsReported = 0;
#endif
  Engine::Status Start();
  int RunHeadless();
  int RunWindowed();
  void ApplyScriptEvents(double timeline);
  void Apply(const ScriptEvent& event);
  bool TakeScreenshot(const std::filesystem::path& file);
  void Finish();
  double WallSeconds() const;

  Options m_options;
  std::unique_ptr<Engine::World> m_world;
  Engine::RenderContext m_context;
  bool m_renderTried = false;
  std::vector<ScriptEvent> m_script;
  size_t m_nextEvent = 0;
  FrameTimes m_times;
  Autoplayer m_autoplayer;
  int64_t m_frames = 0;
  bool m_paused = false;
  bool m_quit = false;
  bool m_failed = false;
  double m_startWall = 0.0;
};

}  // namespace App
