#pragma once
// Writes what happened in a run as a script of the program's own verbs, so that
// `conveyor-game --headless --script FILE` plays the same game again:
//
//   # format: conveyor-game recording 1
//   # version: 0.4.0+1a2b3c4d5e
//   # assets: 5f0c2a9e81d3b7c4
//   # seed: 7
//   # clock: 1798243200000          (the UTC clock at the start, ms)
//   # fps: 60                       (headless recordings: every frame lasts 1/fps)
//   # command: conveyor-game --headless --autoplay --record r.txt
//   at 0.000000 frames 16.667 17.012 ...   (windowed recordings: each frame's duration)
//   at 1.250000 down 360 400 0
//   at 61.000000 pause
//   at 61.000000 clock +74.215
//   at 61.000000 resume
//   at 95.500000 quit
//
// Times are the run's timeline (the sum of the frame durations, paused frames of a headless run
// included), written so that a replay adding up the same durations lands on the same frames.
//
//   Recorder recorder;
//   if (auto opened = recorder.Open(file); !opened) ...   // before anything starts
//   recorder.WriteHeader(header);     // once the start's clock is known
//   recorder.BeforeFrame(timeline);   // queued input, just before the frame applies it
//   recorder.FrameDone(durationUs);   // windowed runs: the frame's duration
//   recorder.Close(timeline);         // the closing `quit`

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/script.h"
#include "platform/scene/status.h"

namespace App {

/// The program's version: its release and the commit it was configured from.
std::string ProgramVersion();

/// A fingerprint of every file under `root` (names and contents), 16 hex digits.
std::string AssetsFingerprint(const std::filesystem::path& root);

/// What a recording's header says of the run that made it.
struct RecordingHeader {
  std::string version;
  std::string assets;
  uint64_t seed = 0;
  int64_t clockMs = 0;
  double fps = 0.0;  ///< 0: frames carry their own durations
  std::string command;
};

/// True when the header is a recording's (it replays on its own seed, clock and frame rate).
bool IsRecording(const ScriptHeader& header);

class Recorder {
public:
  /// Creates (or empties) the file, so a path that cannot be written fails before the run.
  Engine::Status Open(const std::filesystem::path& file);
  void WriteHeader(const RecordingHeader& header);
  bool IsOpen() const { return m_out.is_open(); }
  /// The queued input (and the presses noted since), at the timeline of the frame about to run.
  void BeforeFrame(double timeline);
  /// A windowed frame's duration, in microseconds.
  void FrameDone(int64_t durationUs);
  void Pause(double timeline);
  /// `awaySeconds`: how far the real clock moved past the recording's clock while paused.
  void Resume(double timeline, double awaySeconds);
  void ClockShift(double timeline, double seconds);
  /// A click on a named control that reached it without queued input.
  void Press(double timeline, const std::string& name);
  /// Writes the closing `quit` and closes the file; false when writing failed.
  Engine::Status Close(double timeline);

private:
  void Line(double timeline, const std::string& text);
  void FlushFrames();

  std::ofstream m_out;
  std::filesystem::path m_file;
  bool m_timedFrames = false;
  double m_framesStart = 0.0;
  std::vector<int64_t> m_framesUs;
  std::vector<std::string> m_lines;  // events of the frames not written yet
};

}  // namespace App
