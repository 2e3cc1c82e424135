conveyor_add_test(prefs_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/header_examples_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/preferences_store_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/preferences_file_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/preferences_crash_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/data_folder_lock_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/preferences_snapshot_test.cpp
  LIBS platform SQLite::SQLite3)
