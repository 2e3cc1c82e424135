conveyor_add_test(audio_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/audio_manager_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/audio_sound_list_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/audio_auto_button_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sound_toggle_widget_test.cpp
  LIBS audio)
