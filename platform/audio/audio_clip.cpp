/*
 * Reads WAV bytes into clips of interleaved signed 16-bit samples and writes clips back out as
 * WAV. Loading from disk and parsing from memory both end in ParseWav, which walks the RIFF
 * chunks, has CheckFormat vet the format, converts the samples and hands them to FromSamples. That
 * last step is where a clip object gets built, so its checks hold for generated sounds too. Bad
 * input comes back as a failure prefixed with the source name.
 */
#include "platform/audio/audio_clip.h"
#include "platform/scene/assert.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace Engine {

namespace {

constexpr uint16_t FORMAT_PCM = 1;
// Recognised just to give floating-point files a message of their own; they are refused like other
// non-PCM tags.
constexpr uint16_t FORMAT_IEEE_FLOAT = 3;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
constexpr int MAX_SAMPLE_RATE = 384000;
// Sound effects and a music bed are a few megabytes at most; a larger file is a wrong path.
constexpr uintmax_t MAX_FILE_BYTES = 256u << 20;

// WAV numbers are little-endian: bytes 0x44 0xAC give 0xAC44, or 44100. Assembling them by shifts
// works on any host byte order and alignment.
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Read32(const uint8_t* p) {
  // Each byte is widened to unsigned before shifting, so a top byte of 0x80 or more never reaches
  // the sign bit of an int.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Hides the one-argument Engine::Fail inside this unnamed namespace, hence the qualified call.
Result<AudioClipPtr> Fail(const std::string& source, const std::string& what) { return Engine::Fail(source + ": " + what); }

struct Format {
  uint16_t tag = 0;
  int channels = 0;
  int sampleRate = 0;
  int blockAlign = 0;
  int bits = 0;
};

// Checks the fmt chunk; returns an empty string when the format is one the clip can hold.
std::string CheckFormat(const uint8_t* p, uint32_t size, Format& f) {
  if (size < 16) return "fmt chunk: " + std::to_string(size) + " bytes, at least 16 expected";
  f.tag = Read16(p);
  f.channels = Read16(p + 2);
  // Capped before the cast so a huge rate stays positive and fails the range check below instead
  // of turning negative.
  f.sampleRate = static_cast<int>(std::min<uint32_t>(Read32(p + 4), 0x7fffffff));
  f.blockAlign = Read16(p + 12);
  f.bits = Read16(p + 14);
  // The local tag may be replaced by the sub-format's, while f.tag keeps what the header said.
  uint16_t tag = f.tag;
  if (tag == FORMAT_EXTENSIBLE) {
    if (size < 40) return "fmt chunk: extensible format header of " + std::to_string(size) +
                          " bytes, 40 expected";
    tag = Read16(p + 24);  // first two bytes of the sub-format GUID carry the plain format tag
  }
  if (tag == FORMAT_IEEE_FLOAT) return "fmt chunk: floating-point samples are not supported (PCM only)";
  if (tag != FORMAT_PCM) return "fmt chunk: format tag " + std::to_string(tag) + " is not PCM";
  if (f.channels != 1 && f.channels != 2)
    return "fmt chunk: " + std::to_string(f.channels) + " channels (mono or stereo only)";
  if (f.bits != 8 && f.bits != 16)
    return "fmt chunk: " + std::to_string(f.bits) + "-bit samples (8 or 16 bits only)";
  if (f.sampleRate <= 0 || f.sampleRate > MAX_SAMPLE_RATE)
    return "fmt chunk: sample rate " + std::to_string(f.sampleRate) + " Hz is out of range";
  // Stereo 16-bit needs 2 * 16 / 8 = 4. Passing this also guarantees a non-zero blockAlign, which
  // ParseWav divides by.
  if (f.blockAlign != f.channels * f.bits / 8)
    return "fmt chunk: block align " + std::to_string(f.blockAlign) + " does not match " +
           std::to_string(f.channels) + " channels of " + std::to_string(f.bits) + " bits";
  return {};
}

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v));
  Put16(out, static_cast<uint16_t>(v >> 16));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// Declared early because Load and Parse call it before its definition further down.
Result<AudioClipPtr> ParseWav(const std::vector<uint8_t>& bytes, const std::string& source,
                         const std::string& name);

}  // namespace

Result<AudioClipPtr> AudioClip::Load(const std::filesystem::path& file) {
  const std::string source = file.string();
  std::error_code ec;
  // The error_code overload turns a missing file into a returned failure rather than an exception.
  // The size is checked before the buffer is allocated.
  const uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return Fail(source, "cannot open: " + ec.message());
  if (size > MAX_FILE_BYTES) return Fail(source, "file of " + std::to_string(size) + " bytes is too large");
  std::ifstream in(file, std::ios::binary);
  if (!in) return Fail(source, "cannot open for reading");
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  // An empty file skips the read and is reported by ParseWav as empty.
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
    return Fail(source, "read error");
  return ParseWav(bytes, source, file.stem().string());
}

Result<AudioClipPtr> AudioClip::Parse(const std::vector<uint8_t>& bytes, const std::string& source) {
  return ParseWav(bytes, source, source);
}

namespace {

Result<AudioClipPtr> ParseWav(const std::vector<uint8_t>& bytes, const std::string& source,
                         const std::string& name) {
  if (bytes.empty()) return Fail(source, "empty file");
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return Fail(source, "not a RIFF/WAVE file");

  Format format;
  bool haveFormat = false;
  // Points into the caller's bytes; the samples are copied out before returning, so the clip keeps
  // no link to that buffer.
  const uint8_t* data = nullptr;
  uint32_t dataSize = 0;
  size_t pos = 12;
  // A whole 8-byte chunk header must remain, so the subtraction for the available bytes cannot
  // wrap. Fewer trailing bytes are ignored.
  while (pos + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + pos;
    const uint32_t chunkSize = Read32(chunk + 4);
    const size_t available = bytes.size() - pos - 8;
    const std::string id(reinterpret_cast<const char*>(chunk), 4);
    if (id == "fmt ") {
      if (chunkSize > available) return Fail(source, "fmt chunk is cut short");
      if (std::string why = CheckFormat(chunk + 8, chunkSize, format); !why.empty())
        return Fail(source, why);
      haveFormat = true;
    } else if (id == "data") {
      if (chunkSize > available)
        return Fail(source, "data chunk is cut short: " + std::to_string(chunkSize) +
                                " bytes announced, " + std::to_string(available) + " present");
      data = chunk + 8;
      dataSize = chunkSize;
      break;  // whatever follows the samples (lists, cue points) is of no use to a clip
    }
    // A 5-byte chunk advances 8 + 5 + 1 = 14 bytes. An unknown chunk announcing more than the file
    // holds moves past the end and stops the loop.
    pos += 8 + static_cast<size_t>(chunkSize) + (chunkSize & 1u);  // chunks are padded to even sizes
  }
  // The walk stops at the data chunk, so a format chunk placed after it is not seen and ends here.
  if (!haveFormat) return Fail(source, "no fmt chunk before the samples");
  if (data == nullptr) return Fail(source, "no data chunk");
  if (dataSize % static_cast<uint32_t>(format.blockAlign) != 0)
    return Fail(source, "data chunk of " + std::to_string(dataSize) +
                            " bytes is not a whole number of " + std::to_string(format.blockAlign) +
                            "-byte frames");
  // Zero passes the whole-frame test above, so it needs its own check.
  if (dataSize == 0) return Fail(source, "data chunk holds no samples");

  // One element per sample, not per frame: 8 bytes of 16-bit stereo give 4 values, or 2 frames.
  // For 8-bit input, 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
  std::vector<int16_t> samples(dataSize / static_cast<uint32_t>(format.bits / 8));
  if (format.bits == 16) {
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(Read16(data + 2 * i));
  } else {
    // 8-bit WAV samples are unsigned with 128 as silence.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((data[i] - 128) * 256);
  }
  return AudioClip::FromSamples(name, format.sampleRate, format.channels, std::move(samples));
}

}  // namespace

AudioClipPtr AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                    std::vector<int16_t> samples) {
  // The channel test comes first, so the modulo never divides by zero. Length and LengthSamples
  // rely on these non-zero values.
  if (!ENGINE_ASSERT((channels == 1 || channels == 2) && sampleRate > 0 && !samples.empty() &&
                         samples.size() % static_cast<size_t>(channels) == 0,
                     "clip \"" + name + "\": " + std::to_string(channels) + " channels, " + std::to_string(sampleRate) +
                         " Hz, " + std::to_string(samples.size()) + " samples"))
    return nullptr;
  // The constructor is private, so std::make_shared cannot reach it.
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->m_name = std::move(name);
  clip->m_sampleRate = sampleRate;
  clip->m_channels = channels;
  clip->m_samples = std::move(samples);
  return clip;
}

// Builds the whole file in memory first; an unsupported bit depth is refused before the target is
// opened, leaving an existing file untouched.
Status WriteWav(const std::filesystem::path& file, const AudioClip& clip, int bitsPerSample) {
  if (bitsPerSample != 8 && bitsPerSample != 16)
    return Status::Fail(file.string() + ": " + std::to_string(bitsPerSample) + "-bit output is not supported");
  const auto& samples = clip.Samples();
  const uint32_t bytesPerSample = static_cast<uint32_t>(bitsPerSample / 8);
  const uint32_t dataSize = static_cast<uint32_t>(samples.size()) * bytesPerSample;
  std::vector<uint8_t> out;
  out.reserve(44 + dataSize + 1);
  PutTag(out, "RIFF");
  // The 36 covers "WAVE" (4), the fmt chunk (8 + 16) and the data header (8). Three 8-bit mono
  // samples give 36 + 3 + 1 = 40, while the data chunk announces 3, without its pad byte.
  Put32(out, 36 + dataSize + (dataSize & 1u));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, FORMAT_PCM);
  Put16(out, static_cast<uint16_t>(clip.Channels()));
  Put32(out, static_cast<uint32_t>(clip.SampleRate()));
  // Bytes per second: 44100 Hz stereo at 16 bits gives 176400.
  Put32(out, static_cast<uint32_t>(clip.SampleRate() * clip.Channels()) * bytesPerSample);
  Put16(out, static_cast<uint16_t>(clip.Channels() * static_cast<int>(bytesPerSample)));
  Put16(out, static_cast<uint16_t>(bitsPerSample));
  PutTag(out, "data");
  Put32(out, dataSize);
  for (int16_t s : samples) {
    if (bitsPerSample == 16) {
      Put16(out, static_cast<uint16_t>(s));
    } else {
      // Undoes the widening done on load. The clamp matters at the top: 32767 rounds to 128, and
      // adding 128 gives 256, which would wrap to 0 as a byte.
      const int v = static_cast<int>(std::lround(s / 256.0)) + 128;
      out.push_back(static_cast<uint8_t>(std::clamp(v, 0, 255)));
    }
  }
  if (dataSize & 1u) out.push_back(0);

  std::ofstream os(file, std::ios::binary | std::ios::trunc);
  if (!os) return Status::Fail(file.string() + ": cannot open for writing");
  os.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  if (!os) return Status::Fail(file.string() + ": write error");
  return Status::Ok();
}

}  // namespace Engine
