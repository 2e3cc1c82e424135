conveyor_add_test(gameplay_input_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/header_examples_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/touch_area_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/swipe_detector_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/input_extension_test.cpp
  LIBS gameplay)
