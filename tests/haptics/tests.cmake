conveyor_add_test(haptics_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/haptics_manager_test.cpp
  LIBS haptics audio)
