#pragma once
/// The project's channel numbers beside the manager's own (0 master, 1 music, 2 effects).

namespace PlumekAudio {

struct ProjectAudioChannels {
  static constexpr int CHANNEL_EXAMPLE = 2;
  /// The fourth group of the mixer: the upgrade sound's channel.
  static constexpr int CHANNEL_EXAMPLE2 = 3;
};

}  // namespace PlumekAudio
