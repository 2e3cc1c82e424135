# Common compile options for the project's own targets: -Wall -Wextra, warnings as errors when
# CONVEYOR_WERROR is on, and every target waits for the include check (cmake/Layers.cmake).
#
# CONVEYOR_WERROR is off for a plain `cmake` build, so a newer or older compiler's new warnings never
# stop someone who only wants to build; tools/build.sh, tools/fuzz.sh and CI turn it on.
option(CONVEYOR_WERROR "Treat compiler warnings in the project's own code as errors" OFF)

function(conveyor_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(CONVEYOR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  if(TARGET include_check)
    add_dependencies(${target} include_check)
  endif()
endfunction()
