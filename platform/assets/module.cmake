# Asset files: scenes, templates and data assets in JSON, and the load-by-path asset caches.
target_sources(platform_assets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/asset_cache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/assets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/data_asset.cpp
)
