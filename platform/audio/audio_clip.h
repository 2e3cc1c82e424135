#pragma once
/// Audio clips: PCM sound data loaded from WAV files, shared by the sources that play them.
///
///   Engine::Result<Engine::AudioClipPtr> r = Engine::AudioClip::Load("assets/Audio/Shot.wav");
///   if (!r) Engine::Log::Error(r.Error());   // "assets/Audio/Shot.wav: fmt chunk: 24-bit samples ..."
///   else mixer.SetClip(source, *r);
///
/// Clips are immutable once made and held through AudioClipPtr, so a clip lives as long as any
/// source, one-shot or cache still plays it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/result.h"
#include "platform/scene/status.h"

namespace Engine {

class AudioClip;
/// Shared, immutable clip; none means "no clip".
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
  /// Reads a RIFF/WAVE file of 8- or 16-bit PCM, mono or stereo, at any rate from 1 Hz to 384 kHz
  /// (plain or WAVE_FORMAT_EXTENSIBLE headers). The clip's name is the file's stem.
  static Result<AudioClipPtr> Load(const std::filesystem::path& file);
  /// Parses WAV bytes already in memory; `source` names them in error messages.
  static Result<AudioClipPtr> Parse(const std::vector<uint8_t>& bytes, const std::string& source);
  /// A clip from interleaved signed 16-bit samples (frames × channels values). Channels 1 or 2,
  /// sample rate > 0, at least one whole frame; anything else fails an ENGINE_ASSERT (and gives
  /// none when the assert handler returns).
  static AudioClipPtr FromSamples(std::string name, int sampleRate, int channels,
                                  std::vector<int16_t> samples);

  const std::string& Name() const { return m_name; }  ///< File stem or the given name.
  int SampleRate() const { return m_sampleRate; }      ///< Frames per second.
  int Channels() const { return m_channels; }          ///< 1 mono, 2 stereo.
  /// Length in samples of one channel (frames).
  uint64_t LengthSamples() const { return m_samples.size() / static_cast<size_t>(m_channels); }
  /// Length in seconds: LengthSamples() / SampleRate().
  double Length() const { return static_cast<double>(LengthSamples()) / m_sampleRate; }
  /// Interleaved signed 16-bit samples; 8-bit files are widened on load.
  const std::vector<int16_t>& Samples() const { return m_samples; }

private:
  AudioClip() = default;
  std::string m_name;
  int m_sampleRate = 0;
  int m_channels = 0;
  std::vector<int16_t> m_samples;
};

/// Writes a clip as a PCM WAV file of 16 bits per sample (read back unchanged) or 8 bits (half the
/// size, rounded to the nearest 8-bit step). Other sizes are refused.
Status WriteWav(const std::filesystem::path& file, const AudioClip& clip, int bitsPerSample = 16);

}  // namespace Engine
