conveyor_add_test(app_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/command_line_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game_report_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/report_test.cpp
  LIBS app_core)
