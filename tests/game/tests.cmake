conveyor_add_test(game_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/gameplay_events_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/conveyor_object_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/conveyor_belt_animator_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cube_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pipepath_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/generator_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/upgrade_manager_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bullet_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shooter_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/coin_counter_ui_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cube_counter_bar_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cube_counter_ui_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rocket_bar_ui_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/upgrade_button_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/while_you_were_away_pop_up_test.cpp
  LIBS game)
