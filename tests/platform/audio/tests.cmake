# The audio mixer: clips, mixer settings, the mixer on every output, and the real output measured
# through a child process (OpenAL Soft fixes its back end once per process).
add_executable(audio_output_child ${CMAKE_CURRENT_LIST_DIR}/audio_output_child.cpp)
conveyor_target_options(audio_output_child)
target_link_libraries(audio_output_child PRIVATE platform)

conveyor_add_test(platform_audio_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/audio_clip_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/audio_mixer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/audio_output_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/audio_source_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/header_examples_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mixer_settings_test.cpp
  LIBS platform)
target_compile_definitions(platform_audio_test PRIVATE
  AUDIO_OUTPUT_CHILD="$<TARGET_FILE:audio_output_child>")
add_dependencies(platform_audio_test audio_output_child)
