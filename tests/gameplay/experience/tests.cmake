conveyor_add_test(gameplay_experience_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/exp_data_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/header_examples_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/experience_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/experience_manager_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game_progress_manager_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/experience_widget_test.cpp
  LIBS gameplay)
