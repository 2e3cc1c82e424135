/*
 * Writes a run as a text script: `#` header lines, then one timed line per event. Until Open has
 * succeeded, the writing methods do nothing. WriteHeader comes next, because its fps picks the
 * mode: with a fixed fps lines go straight to the file, without one they wait in m_lines while
 * FrameDone gathers durations in m_framesUs, and FlushFrames writes both. BeforeFrame runs ahead
 * of a frame and FrameDone after it; Close adds `quit` and writes what is still held.
 */
#include "app/recorder.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "platform/input/input.h"

#ifndef CONVEYOR_VERSION
#define CONVEYOR_VERSION "unknown"
#endif

namespace App {

namespace {

// IsRecording compares this text exactly, so changing it makes files written earlier plain
// scripts.
constexpr const char* FORMAT = "conveyor-game recording 1";
constexpr size_t FRAMES_PER_LINE = 30;

/// A time or a coordinate as the shortest text that reads back as the same number.
std::string Number(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string s(text);
  // Zeros are cut only behind a decimal point, or "100" would shrink to "1". With three decimals
  // 16.5 prints as "16.500" and ends as "16.5", and 5 goes from "5.000" through "5." to "5".
  if (s.find('.') != std::string::npos) {
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
  }
  return s == "-0" ? "0" : s;
}

/// A float coordinate with enough digits to come back as the same float.
std::string Coordinate(float value) {
  char text[32];
  // Nine significant digits tell any two floats apart: 0.1f becomes "0.100000001", while 360 stays
  // "360".
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

}  // namespace

std::string ProgramVersion() { return CONVEYOR_VERSION; }

std::string AssetsFingerprint(const std::filesystem::path& root) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec); !ec && it != std::filesystem::end(it);
       it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path());
  // Directory iteration has no fixed order, so sorting is what makes the same files give the same
  // hash.
  std::sort(files.begin(), files.end());
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  auto mix = [&hash](const char* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
      hash ^= static_cast<unsigned char>(data[i]);
      hash *= 1099511628211ull;
    }
  };
  std::vector<char> buffer(1 << 16);
  for (const auto& file : files) {
    // The path is taken relative to `root` and with `/` separators, so the place where the folder
    // lies does not change the result.
    std::string name = file.lexically_relative(root).generic_string();
    // The + 1 mixes in the terminating zero, which parts the name from the contents that follow.
    mix(name.data(), name.size() + 1);
    std::ifstream in(file, std::ios::binary);
    while (in) {
      in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      // The last read usually comes up short; gcount keeps stale bytes of the buffer out of the
      // hash.
      mix(buffer.data(), static_cast<size_t>(in.gcount()));
    }
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

bool IsRecording(const ScriptHeader& header) {
  auto format = header.find("format");
  return format != header.end() && format->second == FORMAT;
}

Engine::Status Recorder::Open(const std::filesystem::path& file) {
  m_out.open(file, std::ios::binary | std::ios::trunc);
  if (!m_out) return Engine::Status::Fail(file.string() + ": cannot write the recording");
  m_file = file;
  return Engine::Status::Ok();
}

void Recorder::WriteHeader(const RecordingHeader& header) {
  if (!IsOpen()) return;
  // Set before any Line call, since it decides whether lines are held back or written at once.
  m_timedFrames = header.fps <= 0.0;
  m_out << "# format: " << FORMAT << '\n'
        << "# version: " << header.version << '\n'
        << "# assets: " << header.assets << '\n'
        << "# seed: " << header.seed << '\n'
        << "# clock: " << header.clockMs << '\n';
  if (!m_timedFrames) {
    char fps[32];
    // 17 significant digits bring back the same double, so a replay steps by exactly the same
    // frame length.
    std::snprintf(fps, sizeof fps, "%.17g", header.fps);
    m_out << "# fps: " << fps << '\n';
  }
  m_out << "# command: " << header.command << '\n'
        << "# Replay: conveyor-game --headless --script " << m_file.filename().string() << " --report r.json\n";
}

void Recorder::Line(double timeline, const std::string& text) {
  if (!IsOpen()) return;
  std::string line = "at " + Number(timeline, 9) + " " + text;
  if (m_timedFrames) m_lines.push_back(std::move(line));
  else m_out << line << '\n';
}

void Recorder::BeforeFrame(double timeline) {
  if (!IsOpen()) return;
  // Taken only at the first frame of a block: FlushFrames stamps the whole `frames` line with the
  // time its first frame began.
  if (m_timedFrames && m_framesUs.empty()) m_framesStart = timeline;
  using Kind = Engine::QueuedInput::Kind;
  for (const Engine::QueuedInput& q : Engine::Input::Pending()) {
    const std::string finger = std::to_string(q.fingerId);
    const std::string point = Coordinate(q.position.x) + " " + Coordinate(q.position.y);
    switch (q.kind) {
      case Kind::DOWN: Line(timeline, "down " + point + " " + finger); break;
      case Kind::MOVE: Line(timeline, "move " + point + " " + finger); break;
      case Kind::UP: Line(timeline, "up " + finger); break;
      // The finger comes before the point here, unlike in `down` and `move`; ParseScript expects
      // the same order.
      case Kind::UP_HERE: Line(timeline, "up " + finger + " " + point); break;
      case Kind::BACK: Line(timeline, "back"); break;
    }
  }
}

void Recorder::FrameDone(int64_t durationUs) {
  if (!IsOpen() || !m_timedFrames) return;
  m_framesUs.push_back(durationUs);
  if (m_framesUs.size() >= FRAMES_PER_LINE) FlushFrames();
}

// The `frames` line goes out ahead of the events that happened during it. ParseScript sorts stably
// by time, so an event at the block's own start time still comes after the durations.
void Recorder::FlushFrames() {
  if (!m_framesUs.empty()) {
    m_out << "at " << Number(m_framesStart, 9) << " frames";
    // Microseconds become milliseconds with three decimals, which loses nothing: 16667 is written
    // as 16.667, and ParseScript rounds it back to 16667.
    for (int64_t us : m_framesUs) m_out << ' ' << Number(static_cast<double>(us) / 1000.0, 3);
    m_out << '\n';
    m_framesUs.clear();
  }
  for (const std::string& line : m_lines) m_out << line << '\n';
  m_lines.clear();
}

void Recorder::Pause(double timeline) { Line(timeline, "pause"); }

void Recorder::Resume(double timeline, double awaySeconds) {
  // The shift comes first, so the resume steps see the time away.
  if (awaySeconds >= 0.0005 || awaySeconds <= -0.0005) ClockShift(timeline, awaySeconds);
  Line(timeline, "resume");
}

void Recorder::ClockShift(double timeline, double seconds) {
  // The sign is written apart from the absolute value because ParseScript refuses a shift without
  // one: 74.215 gives `clock +74.215`, -1.5 gives `clock -1.5`.
  Line(timeline, std::string("clock ") + (seconds < 0.0 ? "-" : "+") + Number(std::abs(seconds), 3));
}

void Recorder::Press(double timeline, const std::string& name) { Line(timeline, "press " + name); }

Engine::Status Recorder::Close(double timeline) {
  if (!IsOpen()) return Engine::Status::Ok();
  Line(timeline, "quit");
  FlushFrames();
  // Flushed before the state is read, so a write error still hidden in the buffer shows in `ok`.
  m_out.flush();
  const bool ok = static_cast<bool>(m_out);
  m_out.close();
  return ok ? Engine::Status::Ok() : Engine::Status::Fail(m_file.string() + ": cannot write the recording");
}

}  // namespace App
