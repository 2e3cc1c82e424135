conveyor_add_test(screen_stack_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/screen_manager_test.cpp
  LIBS ui)
