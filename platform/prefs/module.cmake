# Sources of the platform's prefs module.
target_sources(platform_prefs PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/application_preferences.cpp
  ${CMAKE_CURRENT_LIST_DIR}/browser_storage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/data_folder_lock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preferences_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preferences_store.cpp
)
target_link_libraries(platform_prefs PRIVATE SQLite::SQLite3)
