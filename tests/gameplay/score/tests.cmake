conveyor_add_test(gameplay_score_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/header_examples_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/score_manager_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/score_widget_test.cpp
  LIBS gameplay)
