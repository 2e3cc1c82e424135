# User-interface toolkit: canvases, rectangles, graphics, text, controls, layout, event system.
target_sources(platform_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/bound_event.cpp
  ${CMAKE_CURRENT_LIST_DIR}/canvas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/draw_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/event_system.cpp
  ${CMAKE_CURRENT_LIST_DIR}/glyph_atlas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/graphic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout_group.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rect_transform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_components.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_render.cpp
)
target_link_libraries(platform_ui PUBLIC PkgConfig::SDL2_TTF PkgConfig::SDL2)
