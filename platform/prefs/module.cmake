# Sources of the platform's prefs module.
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/preferences_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preferences_store.cpp
)
target_link_libraries(platform PRIVATE SQLite::SQLite3)
