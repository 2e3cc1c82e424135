conveyor_add_test(ui_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/screen_manager_test.cpp
  LIBS ui)
