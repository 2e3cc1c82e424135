conveyor_add_test(gameplay_pattern_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/header_examples_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pattern_movement_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pattern_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pattern_drawer_test.cpp
  LIBS gameplay)
