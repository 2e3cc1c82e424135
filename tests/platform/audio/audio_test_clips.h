#pragma once
// Clips made in memory for the audio tests.

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace AudioTest {

/// A mono sine tone of `seconds` at `hz`, peak `amplitude` of full scale.
inline Engine::AudioClipPtr Tone(double seconds, int sampleRate = 44100, double hz = 440.0,
                                 double amplitude = 0.5, std::string name = "tone") {
  std::vector<int16_t> samples(static_cast<size_t>(std::lround(seconds * sampleRate)));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(std::lround(
        amplitude * 32767.0 * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / sampleRate)));
  return Engine::AudioClip::FromSamples(std::move(name), sampleRate, 1, std::move(samples));
}

}  // namespace AudioTest
