conveyor_add_test(core_framework_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/bootstrap_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scene_singleton_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/services_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/time_utils_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pop_up_base_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui_animator_test.cpp
  LIBS core)
