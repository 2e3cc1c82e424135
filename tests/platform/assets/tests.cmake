conveyor_add_test(assets_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/assets_test.cpp
  LIBS platform)
