conveyor_add_test(gameplay_spline_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/header_examples_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/spline_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/spline_drawer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/spline_placer_test.cpp
  LIBS gameplay)
