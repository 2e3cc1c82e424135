/*
 * Maps the sound list's members to the keys of its JSON file and leaves reading and sharing to the
 * data asset loader.
 */
#include "audio/audio_sound_list.h"

namespace PlumekAudio {

// The strings are the file's keys, so changing one detaches the entries of existing files. A new
// sound needs a line here as well as its member.
void AudioSoundList::DescribeFields(Engine::FieldList<AudioSoundList>& f) {
  f.Field("ButtonPositive", &AudioSoundList::ButtonPositive);
  f.Field("ButtonNegative", &AudioSoundList::ButtonNegative);
  f.Field("AutoButton", &AudioSoundList::AutoButton);
  f.Field("Talk", &AudioSoundList::Talk);
  f.Field("NewRecord", &AudioSoundList::NewRecord);
  f.Field("MusicMain", &AudioSoundList::MusicMain);
  f.Field("MusicMenu", &AudioSoundList::MusicMenu);
  f.Field("Shot", &AudioSoundList::Shot);
  f.Field("ShotEnd", &AudioSoundList::ShotEnd);
  f.Field("Upgrade", &AudioSoundList::Upgrade);
  f.Field("Rocket", &AudioSoundList::Rocket);
  f.Field("CubeHit", &AudioSoundList::CubeHit);
  f.Field("Coin", &AudioSoundList::Coin);
  f.Field("PopUp", &AudioSoundList::PopUp);
}

Engine::Result<std::shared_ptr<const AudioSoundList>> LoadAudioSoundList(const std::string& path) {
  return Engine::LoadDataAsset<AudioSoundList>(path);
}

}  // namespace PlumekAudio
