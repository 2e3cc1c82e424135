# Sources of the platform's render module: GL context, meshes, materials, textures, camera,
# renderer. Debian's libstb carries the stb_image and stb_image_write implementations.

target_sources(platform_render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/camera.cpp
  ${CMAKE_CURRENT_LIST_DIR}/camera_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cube_form_renderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cube_surface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gpu_resources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/line_renderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/material.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mesh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mesh_obj.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mesh_renderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render_assets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render_context.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render_system.cpp
  ${CMAKE_CURRENT_LIST_DIR}/renderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/renderer_flat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shaders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/texture.cpp
)
target_link_libraries(platform_render PUBLIC PkgConfig::SDL2 PkgConfig::EPOXY PkgConfig::STB)
