conveyor_add_test(platform_render_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/camera_view_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cube_surface_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cube_form_renderer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/header_examples_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mesh_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/texture_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render_context_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/renderer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render_system_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/line_renderer_test.cpp
  LIBS platform)
