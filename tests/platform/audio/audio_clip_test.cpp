/*
 * Tests AudioClip from two sides: samples written as WAV and read back, and WAV images built byte
 * by byte, most of them broken on purpose. MakeWav turns a WavLayout into bytes, which go straight
 * to AudioClip::Parse or through Write to a file for AudioClip::Load. Bad files must come back as
 * error results, while bad samples passed in code must fail an assert. Tests that write files use
 * a folder named after the process and the test, and remove it at the end.
 */
#include "platform/audio/audio_clip.h"
#include "platform/scene/assert.h"

#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Engine::AudioClip;

// Call only from inside a running test: current_test_info() is null elsewhere.
fs::path TempDir() {
  const fs::path dir = fs::temp_directory_path() /
                       ("conveyor_audio_clip_" + std::to_string(getpid()) + "_" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::create_directories(dir);
  return dir;
}

// Low byte first, as WAV stores numbers: 22050 (0x5622) becomes 0x22, 0x56.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(v & 0xff);
  b.push_back(v >> 8);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xffff);
  Put16(b, v >> 16);
}
// Needs at least four characters, so "fmt " has to keep its trailing space; the terminating zero
// is not written.
void PutTag(std::vector<uint8_t>& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
}

// Recipe for one WAV image. The defaults make a valid mono 16-bit file of four frames (8 bytes at
// 2 bytes each), so a test sets only what it wants to differ.
struct WavLayout {
  uint16_t tag = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  int blockAlign = -1;          // -1: consistent with channels and bits
  uint32_t dataBytes = 8;
  // Kept apart from dataBytes so that the header can promise more data than the file holds.
  int announcedData = -1;       // -1: dataBytes
  bool fmt = true;
  bool data = true;
  bool junkBeforeFmt = false;   // an odd-sized chunk that must be skipped with its pad byte
};

std::vector<uint8_t> MakeWav(const WavLayout& s) {
  std::vector<uint8_t> b;
  PutTag(b, "RIFF");
  Put32(b, 0);  // readers must not depend on the RIFF size (streaming writers leave it wrong)
  PutTag(b, "WAVE");
  if (s.junkBeforeFmt) {
    PutTag(b, "LIST");
    // The size leaves out the pad: three bytes of content, then a zero to reach an even offset. A
    // reader that forgets the pad looks for the next tag one byte too early.
    Put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});
  }
  if (s.fmt) {
    PutTag(b, "fmt ");
    // Length of the fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    Put32(b, 16);
    Put16(b, s.tag);
    Put16(b, s.channels);
    Put32(b, s.rate);
    // Bytes per second; the defaults give 22050 * 1 * 16 / 8 = 44100.
    Put32(b, s.rate * s.channels * s.bits / 8);
    // Bytes per frame, 1 * 16 / 8 = 2 by default, unless the layout forces another value.
    Put16(b, static_cast<uint16_t>(s.blockAlign >= 0 ? s.blockAlign : s.channels * s.bits / 8));
    Put16(b, s.bits);
  }
  if (s.data) {
    PutTag(b, "data");
    Put32(b, s.announcedData >= 0 ? static_cast<uint32_t>(s.announcedData) : s.dataBytes);
    // Runs 0x80 to 0x86 and repeats, so the first values are known when read as 8-bit samples.
    for (uint32_t i = 0; i < s.dataBytes; ++i) b.push_back(static_cast<uint8_t>(0x80 + (i % 7)));
  }
  return b;
}

fs::path Write(const fs::path& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
  const fs::path file = dir / name;
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  return file;
}

TEST(AudioClip, WritesAndReadsBackEveryFormat) {
  struct Case {
    int rate, channels, bits;
    // The 8000 Hz case has 4001 one-byte frames, which gives a data chunk of odd size.
    size_t frames;
  } cases[] = {{44100, 1, 16, 44100}, {22050, 2, 16, 11025}, {8000, 1, 8, 4001}, {48000, 2, 8, 480}};
  const fs::path dir = TempDir();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " ch, " +
                 std::to_string(c.bits) + " bit");
    std::vector<int16_t> samples(c.frames * c.channels);
    // Repeatable values scattered over the 16-bit range, so swapped channels, shifted samples or
    // lost low bytes show up.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((i * 2654435761u) >> 16);
    auto clip = AudioClip::FromSamples("x", c.rate, c.channels, samples);
    ASSERT_TRUE(clip);
    const fs::path file = dir / ("clip_" + std::to_string(c.bits) + "_" + std::to_string(c.rate) + ".wav");
    ASSERT_TRUE(Engine::WriteWav(file, *clip, c.bits));

    Engine::Result<Engine::AudioClipPtr> r = AudioClip::Load(file);
    ASSERT_TRUE(r) << r.Error();
    // The loaded clip is named after the file, not "x", the name it was created with.
    EXPECT_EQ(r.Value()->Name(), file.stem().string());
    EXPECT_EQ(r.Value()->SampleRate(), c.rate);
    EXPECT_EQ(r.Value()->Channels(), c.channels);
    EXPECT_EQ(r.Value()->LengthSamples(), c.frames);
    EXPECT_DOUBLE_EQ(r.Value()->Length(), static_cast<double>(c.frames) / c.rate);
    ASSERT_EQ(r.Value()->Samples().size(), samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
      // 8-bit storage keeps about the top byte: within one step of 256 (the top step clips).
      ASSERT_NEAR(r.Value()->Samples()[i], samples[i], c.bits == 16 ? 0 : 256) << "sample " << i;
    }
  }
  fs::remove_all(dir);
}

TEST(AudioClip, SamplesThatMakeNoClipFailAnAssert) {
  struct Case {
    int rate, channels;
    // In turn: too many channels, none, a zero rate, a negative rate, no values, and five values
    // that do not divide into stereo frames.
    size_t values;
  } cases[] = {{44100, 3, 6}, {44100, 0, 6}, {0, 1, 6}, {-8000, 1, 6}, {44100, 1, 0}, {44100, 2, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " ch, " + std::to_string(c.values));
    EXPECT_THROW(AudioClip::FromSamples("bad", c.rate, c.channels, std::vector<int16_t>(c.values)), Engine::AssertionError);
  }
  // The handler is global. It has to be reset below, or later tests that expect an assert to throw
  // would not see it.
  Engine::Assert::SetHandler([](const Engine::Assert::Failure&) {});
  EXPECT_EQ(AudioClip::FromSamples("bad", 44100, 3, std::vector<int16_t>(6)), nullptr) << "none when the handler returns";
  Engine::Assert::SetHandler(nullptr);
}

TEST(AudioClip, ReadsEightBitAsUnsignedAndSkipsOtherChunks) {
  WavLayout s;
  s.bits = 8;
  s.dataBytes = 3;  // odd data size, whole frames of one byte
  s.junkBeforeFmt = true;
  std::vector<uint8_t> bytes = MakeWav(s);
  Engine::Result<Engine::AudioClipPtr> r = AudioClip::Parse(bytes, "mem");
  ASSERT_TRUE(r) << r.Error();
  ASSERT_EQ(r.Value()->LengthSamples(), 3u);
  EXPECT_EQ(r.Value()->Samples()[0], 0);  // 0x80 is silence
  // Bytes are centred on 0x80 and scaled by 256, so 0x81 gives (129 - 128) * 256 and 0x82 gives
  // 512.
  EXPECT_EQ(r.Value()->Samples()[1], 256);
  EXPECT_EQ(r.Value()->Samples()[2], 512);
}

TEST(AudioClip, BrokenFilesNameTheFileAndTheFault) {
  // Starts from a valid layout, so the change is the only fault. Where the frame size grows,
  // dataBytes is chosen to stay whole, such as 9 bytes for three 24-bit frames; "halfframe.wav"
  // breaks this on purpose with 6 bytes at 4 per frame.
  auto with = [](auto change) {
    WavLayout s;
    change(s);
    return MakeWav(s);
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* expected;
  } cases[] = {
      {"empty.wav", {}, "empty file"},
      {"text.wav", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, "not a RIFF/WAVE file"},
      {"nofmt.wav", with([](WavLayout& s) { s.fmt = false; }), "no fmt chunk"},
      {"nodata.wav", with([](WavLayout& s) { s.data = false; }), "no data chunk"},
      {"float.wav", with([](WavLayout& s) { s.tag = 3; s.bits = 32; }), "floating-point"},
      {"adpcm.wav", with([](WavLayout& s) { s.tag = 2; }), "format tag 2 is not PCM"},
      {"24bit.wav", with([](WavLayout& s) { s.bits = 24; s.dataBytes = 9; }), "24-bit samples"},
      {"surround.wav", with([](WavLayout& s) { s.channels = 6; s.dataBytes = 12; }), "6 channels"},
      {"norate.wav", with([](WavLayout& s) { s.rate = 0; }), "sample rate 0 Hz"},
      {"align.wav", with([](WavLayout& s) { s.blockAlign = 3; }), "block align 3"},
      {"cut.wav", with([](WavLayout& s) { s.announcedData = 4000; }), "data chunk is cut short"},
      {"halfframe.wav", with([](WavLayout& s) { s.channels = 2; s.dataBytes = 6; }), "not a whole number"},
      {"silentnothing.wav", with([](WavLayout& s) { s.dataBytes = 0; }), "holds no samples"},
  };
  const fs::path dir = TempDir();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = Write(dir, c.name, c.bytes);
    Engine::Result<Engine::AudioClipPtr> r = AudioClip::Load(file);
    EXPECT_FALSE(r);
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the file's path.
    EXPECT_EQ(r.Error().rfind(file.string() + ": ", 0), 0u) << r.Error();
    EXPECT_NE(r.Error().find(c.expected), std::string::npos) << r.Error();
  }
  Engine::Result<Engine::AudioClipPtr> missing = AudioClip::Load(dir / "missing.wav");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.Error().find("missing.wav: cannot open"), std::string::npos) << missing.Error();
  fs::remove_all(dir);
}

TEST(AudioClip, EveryShippedClipLoads) {
  const fs::path dir = fs::path(CONVEYOR_SOURCE_DIR) / "assets" / "Audio";
  // Counted because a folder without .wav files would otherwise pass with nothing checked.
  int clips = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".wav") continue;
    SCOPED_TRACE(entry.path().string());
    Engine::Result<Engine::AudioClipPtr> r = AudioClip::Load(entry.path());
    ASSERT_TRUE(r) << r.Error();
    EXPECT_GT(r.Value()->Length(), 0.01);
    ++clips;
  }
  EXPECT_GT(clips, 0) << "no clips in " << dir;
}

}  // namespace
