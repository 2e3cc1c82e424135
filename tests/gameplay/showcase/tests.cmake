conveyor_add_test(gameplay_showcase_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/toolkit_showcase_test.cpp
  LIBS gameplay PkgConfig::STB)
add_dependencies(gameplay_showcase_test conveyor-game)
target_compile_definitions(gameplay_showcase_test PRIVATE CONVEYOR_GAME_EXE="$<TARGET_FILE:conveyor-game>")
