#pragma once
/// The game's sounds by name: a designer data asset with one AudioClipReference per sound.
///
/// File (under the asset root, e.g. "Audio/SoundList.json"):
///   { "Shot": { "audioClip": "Audio/Shot.wav", "volume": 0.7 },
///     "MusicMain": { "audioClip": "Audio/MusicMain.wav" }, ... }
/// Sounds the file leaves out have no clip and play nothing. A designer field
/// `std::shared_ptr<const AudioSoundList>` holds the path and loads through the data asset loader.

#include <memory>
#include <string>

#include "audio/audio_clip_reference.h"
#include "platform/assets/data_asset.h"

namespace PlumekAudio {

class AudioSoundList {
public:
  AudioClipReference ButtonPositive;  ///< A purchase; effects channel.
  AudioClipReference ButtonNegative;  ///< Closing a pop-up; effects channel.
  AudioClipReference AutoButton;      ///< Any control pressed, as a one-shot; effects channel.
  AudioClipReference Talk;            ///< Each typed character of a typewriter text.
  AudioClipReference NewRecord;       ///< A new best score; a SIZE purchase (a new object).
  AudioClipReference MusicMain;       ///< The start screen's looping music; music channel.
  AudioClipReference MusicMenu;       ///< Not played by this game (it has no menu screen).
  AudioClipReference Shot;            ///< Every bullet fired.
  AudioClipReference ShotEnd;         ///< Releasing the fire button.
  AudioClipReference Upgrade;         ///< Buying an upgrade; channel 3.
  AudioClipReference Rocket;          ///< A rocket launched by the rocket bar's button; effects channel.
  AudioClipReference CubeHit;         ///< A cube knocked loose; its pitch climbs with a quick streak.
  AudioClipReference Coin;            ///< The balance starting to count up.
  AudioClipReference PopUp;           ///< The offline-earnings pop-up opening.

  static void DescribeFields(Engine::FieldList<AudioSoundList>& f);
};

/// The sound list file at `path` under the asset root ("Audio/SoundList.json"), loaded once and
/// shared; the failure names the file and the entry at fault.
Engine::Result<std::shared_ptr<const AudioSoundList>> LoadAudioSoundList(const std::string& path);

}  // namespace PlumekAudio
