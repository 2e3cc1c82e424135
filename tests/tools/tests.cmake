conveyor_add_test(tools_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/object_builder_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/gen_objects_test.cpp
  LIBS object_builder game)
add_dependencies(tools_test game_objects)
