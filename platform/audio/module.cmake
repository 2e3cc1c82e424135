# Sources of the platform's audio module: clips, the OpenAL Soft device, the mixer.
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/audio_clip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio_device.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio_mixer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio_mixer_playback.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mixer_settings.cpp
)
target_link_libraries(platform PRIVATE PkgConfig::OPENAL)
