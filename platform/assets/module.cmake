# Asset files: scenes, templates and data assets in JSON.
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/assets.cpp
)
