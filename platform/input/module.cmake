# Pointer, touch and back-key input, and the screen's size and safe area.
target_sources(platform_input PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screen.cpp
)
