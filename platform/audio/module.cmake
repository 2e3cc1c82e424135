# Sources of the platform's audio module: clips, the OpenAL Soft device, the mixer, its world
# system and the audio components.
target_sources(platform_audio PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/audio_clip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio_clip_asset.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio_device.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio_mixer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio_mixer_playback.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio_source.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio_system.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mixer_settings.cpp
)
target_link_libraries(platform_audio PRIVATE PkgConfig::OPENAL)
