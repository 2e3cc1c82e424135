conveyor_add_test(gameplay_timer_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/header_examples_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/timer_widget_test.cpp
  LIBS gameplay)
