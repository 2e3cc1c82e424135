# Animation: easing curves, clips, controllers, the animator component and its frame system.
target_sources(platform_animation PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/animation_assets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/animation_clip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/animation_curve.cpp
  ${CMAKE_CURRENT_LIST_DIR}/animation_json.cpp
  ${CMAKE_CURRENT_LIST_DIR}/animation_system.cpp
  ${CMAKE_CURRENT_LIST_DIR}/animator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/animator_controller.cpp
)
