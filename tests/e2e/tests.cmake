conveyor_add_test(e2e_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/program_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/framework_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/game_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/content_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/saved_values_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/record_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/safe_area_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/data_folder_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/asset_limits_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/line_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/framing_test.cpp
  LIBS app_core PkgConfig::STB ZLIB::ZLIB SQLite::SQLite3)
add_dependencies(e2e_test conveyor-game)
target_compile_definitions(e2e_test PRIVATE CONVEYOR_GAME_EXE="$<TARGET_FILE:conveyor-game>")
