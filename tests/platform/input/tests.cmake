conveyor_add_test(input_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/header_examples_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/input_test.cpp
  LIBS platform)
