conveyor_add_test(animation_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/animation_curve_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/animation_clip_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/animator_controller_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/animator_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/header_examples_test.cpp
  LIBS platform)
