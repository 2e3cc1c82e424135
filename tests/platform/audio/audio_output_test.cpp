// What the mixer really outputs: a child process plays through OpenAL Soft's wave writer and the
// captured file is measured; another child checks the fallbacks when no sound card answers.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/audio/audio_clip.h"

namespace {

namespace fs = std::filesystem;

struct ChildResult {
  int exitCode = -1;
  std::string output;
};

// Runs the output child with `environment` ("NAME=value ...") in front of its command line; its
// stderr joins the output when `withStderr`.
ChildResult RunChild(const std::string& environment, const std::string& mode, bool withStderr = false) {
  const std::string command = "env -u ALSOFT_DRIVERS -u ALSOFT_CONF -u ALSOFT_LOGLEVEL " + environment + " '" +
                              AUDIO_OUTPUT_CHILD + "' " + mode + (withStderr ? " 2>&1" : " 2>/dev/null");
  ChildResult r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) r.output += buffer;
  const int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

fs::path OutputTempDir() {
  const fs::path dir = fs::temp_directory_path() /
                       ("conveyor_audio_out_" + std::to_string(getpid()) + "_" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::create_directories(dir);
  return dir;
}

// Stretches of 10 ms blocks whose RMS (full scale 1) is above a threshold.
struct Segment {
  size_t first, last;  // frames
};

TEST(AudioOutput, WaveCaptureHoldsTheTonesAtTheirGains) {
  const fs::path dir = OutputTempDir();
  const fs::path wav = dir / "out.wav";
  const fs::path conf = dir / "alsoft.conf";
  std::ofstream(conf) << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\n"
                         "frequency = 44100\n[wave]\nfile = " << wav.string() << "\n";
  const ChildResult child = RunChild("ALSOFT_DRIVERS=wave ALSOFT_CONF='" + conf.string() + "'", "capture");
  ASSERT_EQ(child.exitCode, 0) << child.output;
  EXPECT_NE(child.output.find("name=Wave File Writer"), std::string::npos) << child.output;

  Engine::Result<Engine::AudioClipPtr> captured = Engine::AudioClip::Load(wav);
  ASSERT_TRUE(captured) << captured.Error();
  const Engine::AudioClip& clip = **captured;
  ASSERT_EQ(clip.SampleRate(), 44100);
  const int channels = clip.Channels();
  auto sample = [&](size_t frame) { return clip.Samples()[frame * channels] / 32768.0; };  // left
  auto rms = [&](size_t from, size_t to) {
    double sum = 0.0;
    for (size_t f = from; f < to; ++f) sum += sample(f) * sample(f);
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
  };

  const size_t block = 441;
  std::vector<Segment> segments;
  for (size_t b = 0; (b + 1) * block <= clip.LengthSamples(); ++b) {
    if (rms(b * block, (b + 1) * block) < 0.02) continue;
    if (!segments.empty() && segments.back().last == b * block) segments.back().last = (b + 1) * block;
    else segments.push_back({b * block, (b + 1) * block});
  }
  ASSERT_EQ(segments.size(), 2u) << "expected two tones in " << clip.Length() << " s of capture";
  for (const Segment& s : segments)
    EXPECT_NEAR(static_cast<double>(s.last - s.first) / 44100.0, 0.4, 0.03);
  EXPECT_GT(segments[0].first, 44100u / 10);  // silence before the first tone
  EXPECT_LT(rms(0, segments[0].first - block), 0.005);

  // Measure the middle of each tone: clearly above silence, and the second at a quarter.
  auto middle = [&](const Segment& s) { return rms(s.first + 2205, s.last - 2205); };
  const double loud = middle(segments[0]);
  const double quiet = middle(segments[1]);
  EXPECT_GT(loud, 0.1);
  EXPECT_NEAR(quiet / loud, 0.25, 0.03);

  size_t crossings = 0;
  for (size_t f = segments[0].first + 2205; f + 1 < segments[0].last - 2205; ++f)
    if ((sample(f) < 0.0) != (sample(f + 1) < 0.0)) ++crossings;
  const double seconds = static_cast<double>(segments[0].last - segments[0].first - 4410) / 44100.0;
  EXPECT_NEAR(crossings / (2.0 * seconds), 440.0, 10.0);
  fs::remove_all(dir);
}

TEST(AudioOutput, WithoutASoundCardTheMixerFallsBackToANullOutput) {
  // An ALSA device that does not exist stands for a machine without a sound card.
  const fs::path dir = OutputTempDir();
  const fs::path conf = dir / "alsoft.conf";
  std::ofstream(conf) << "[general]\ndrivers = alsa\n[alsa]\ndevice = conveyor-no-such-device\n";
  const ChildResult child = RunChild("ALSOFT_DRIVERS=alsa ALSOFT_CONF='" + conf.string() + "'", "fallback", true);
  ASSERT_EQ(child.exitCode, 0) << child.output;
  // One line of ours says so; nothing of OpenAL Soft or ALSA reaches the terminal.
  std::istringstream lines(child.output);
  std::vector<std::string> others;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("default ", 0) != 0 && line.rfind("null ", 0) != 0) others.push_back(line);
  ASSERT_EQ(others.size(), 1u) << child.output;
  EXPECT_NE(others[0].find("no sound device"), std::string::npos) << others[0];
  // The back end is fixed for the process by then, so both outputs are silent loopbacks; the
  // sources behave as on any device.
  EXPECT_NE(child.output.find("default kind=NULL_OUTPUT name=loopback halfway=1 after=0 time=0.000"),
            std::string::npos) << child.output;
  EXPECT_NE(child.output.find("null kind=NULL_OUTPUT name=loopback halfway=1 after=0 time=0.000"),
            std::string::npos) << child.output;

  fs::remove_all(dir);
}

}  // namespace
