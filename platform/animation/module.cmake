# Sources of the platform's animation module.
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/placeholder.cpp
)
