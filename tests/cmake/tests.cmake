# The include check (cmake/CheckIncludes.cmake) refuses a tree with an upward include and names
# the file and the rule; the project's own tree passes it, as on every build.
add_test(NAME IncludeCheck.RefusesUpwardIncludes
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_CURRENT_LIST_DIR}/upward
          -DGRAPH=${PROJECT_BINARY_DIR}/include_graph.cmake -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake)
set_tests_properties(IncludeCheck.RefusesUpwardIncludes PROPERTIES
  PASS_REGULAR_EXPRESSION "platform/scene/upward.h: #include \"platform/prefs/preferences_store.h\": platform/scene may not use platform/prefs.*core/sideways.cpp: #include \"game/game_manager.h\": core may not use game")
add_test(NAME IncludeCheck.PassesTheProjectTree
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
          -DGRAPH=${PROJECT_BINARY_DIR}/include_graph.cmake -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake)
