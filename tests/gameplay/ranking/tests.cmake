conveyor_add_test(gameplay_ranking_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ranking_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ranked_player_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ranking_cell_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/real_time_ranking_widget_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ranking_widget_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/header_examples_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/random_ai_name_manager_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rival_names_test.cpp
  LIBS gameplay)
