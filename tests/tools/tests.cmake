conveyor_add_test(tools_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/object_builder_test.cpp
  LIBS object_builder)
