# Common compile options for the project's own targets: warnings are errors, and every target
# waits for the include check (cmake/Layers.cmake).
option(CONVEYOR_WERROR "Treat compiler warnings in the project's own code as errors" ON)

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
