conveyor_add_test(core_extensions_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/list_extensions_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scene_object_extensions_test.cpp
  LIBS core)
