#pragma once
// The mixer's private records, shared by its two source files.

#include "platform/audio/audio_mixer.h"

namespace Engine {

struct AudioMixer::GroupData {
  std::string name;
  uint32_t parent = 0;  // MixerGroupId value
  float defaultVolume = 1.0f;
  float volume = 1.0f;
};

struct AudioMixer::SnapshotData {
  std::string name;
  std::vector<float> volumes;  // per group at the time of AddSnapshot; later groups use defaults
};

struct AudioMixer::OneShot {
  AudioClipPtr clip;
  float volumeScale = 1.0f;
  double time = 0.0;
  uint32_t alSource = 0;
};

struct AudioMixer::Voice {
  enum class Phase { STOPPED, SCHEDULED, PLAYING };
  uint32_t generation = 1;
  bool alive = false;
  AudioSourceSettings settings;
  Phase phase = Phase::STOPPED;
  bool paused = false;
  bool heldByAllPaused = false;  // paused by SetAllPaused, continued by it
  double delayLeft = 0.0;
  double time = 0.0;
  float gain = 1.0f;
  std::vector<OneShot> oneShots;
  bool clipAtPoint = false;
  uint32_t alSource = 0;
};

}  // namespace Engine
