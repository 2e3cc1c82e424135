#pragma once
// The program: sets up the engine, loads the first scene, runs the frame loop (in a window in real
// time, or headless at a fixed frame time), feeds it window events or script lines, and writes the
// report at exit.

#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "app/autoplayer.h"
#include "app/command_line.h"
#include "app/recorder.h"
#include "app/report.h"
#include "app/script.h"
#include "platform/prefs/data_folder_lock.h"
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
  /// The screen at `size` pixels, with the safe area --insets leaves (else the whole screen).
  void SetScreen(glm::ivec2 size) const;
  /// Reads a recording's header: its seed, frame rate and clock hold unless the command line
  /// says otherwise; a recording of another version or other assets is said in one line.
  Engine::Status ReadRecordingHeader();
  void OpenRecording();
  void NotePause(bool wasPaused, double timeline);
  double Timeline() const;

  Options m_options;
  Engine::DataFolderLock m_lock;  // first member, so it is released last, after the last save
  std::unique_ptr<Engine::World> m_world;
  Engine::RenderContext m_context;
  bool m_renderTried = false;
  std::vector<ScriptEvent> m_script;
  size_t m_nextEvent = 0;
  FrameTimes m_times;
  EventFrameTimes m_eventTimes;
  FrameTimes m_cpuTimes;  // headless runs: the main thread's CPU time per frame
  EventFrameTimes m_cpuEventTimes;
  Autoplayer m_autoplayer;
  Recorder m_recorder;
  bool m_replaying = false;          // the script is a recording
  bool m_timedFrames = false;        // the script gives each frame's duration
  std::vector<int64_t> m_frameQueue; // durations still to come, microseconds, front first
  size_t m_frameQueueAt = 0;
  int64_t m_timelineUs = 0;          // timed frames and windowed runs: the timeline so far
  double m_headlessTimeline = 0.0;   // fixed-step headless runs: the timeline of this frame
  int64_t m_startUtcMs = 0;          // the clock the recording started at
  double m_shiftSeconds = 0.0;       // clock shifts so far (scripted, and recorded time away)
  std::optional<int64_t> m_replayClockMs;
  int64_t m_frames = 0;
  double m_firstFrameMs = 0.0;  // windowed: the first frame, left out of the percentiles
  bool m_paused = false;
  bool m_quit = false;
  bool m_failed = false;
  double m_startWall = 0.0;
};

}  // namespace App
