conveyor_add_test(scene_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/assert_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/compat_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/event_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/header_examples_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/result_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/enum_range_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fields_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/log_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/routine_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/time_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/world_test.cpp
  LIBS platform)
