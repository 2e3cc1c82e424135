#pragma once
/// Makes the audio library's component types known to asset files, and its start known to the
/// start-up object.

namespace PlumekAudio {

/// Registers AudioChannel, AudioInterface, AudioAutoButton and SoundToggleWidget with the
/// component registry (and the toggle's press handler by name); safe to call more than once.
void RegisterAudioComponents();

/// Fills the start-up's audio slots: audio starts on the audio interface's object, and a pop-up
/// closing plays ButtonNegative on the effects channel.
void InstallAudioServices();

}  // namespace PlumekAudio
