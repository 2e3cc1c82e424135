conveyor_add_test(assets_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/assets_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/asset_cache_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/data_asset_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/header_examples_test.cpp
  LIBS platform)
