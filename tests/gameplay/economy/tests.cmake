conveyor_add_test(gameplay_economy_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/header_examples_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/simple_bank_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/resources_manager_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/coin_widget_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/resources_widget_test.cpp
  LIBS gameplay)
