conveyor_add_test(gameplay_analytics_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/analytics_test.cpp
  LIBS gameplay)
