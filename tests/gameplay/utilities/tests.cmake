conveyor_add_test(gameplay_utilities_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/header_examples_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pool_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/math_helper_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/canvas_positioning_extensions_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/camera_auto_fit_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/camera_band_fit_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scene_helper_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/simple_palette_manager_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kill_me_please_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/look_at_camera_test.cpp
  LIBS gameplay)
