# Rigid-body physics on Bullet: colliders, rigid bodies, layers, queries and the physics world.
target_sources(platform_physics PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/collider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/physics_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/physics_queries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/physics_settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/physics_step.cpp
  ${CMAKE_CURRENT_LIST_DIR}/physics_world.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rigidbody.cpp
)
# Bullet's shipped CMake config is broken on Debian; pkg-config finds it (cmake/Dependencies.cmake).
target_link_libraries(platform_physics PUBLIC PkgConfig::BULLET)
