# Which code may use which: the one table that the library targets link by and that the include
# check holds every source file to. A unit may include its own headers and those of the units it
# uses, directly or through them; anything else fails the build.

# Platform modules, bottom first, each with the modules it uses directly.
set(CONVEYOR_PLATFORM_MODULES scene prefs assets input render physics ui animation audio)
set(CONVEYOR_USES_platform/scene "")
set(CONVEYOR_USES_platform/prefs platform/scene)
set(CONVEYOR_USES_platform/assets platform/scene)
set(CONVEYOR_USES_platform/input platform/scene)
set(CONVEYOR_USES_platform/render platform/scene platform/assets platform/input)
set(CONVEYOR_USES_platform/physics platform/scene platform/assets platform/render)
set(CONVEYOR_USES_platform/ui platform/scene platform/input platform/render)
set(CONVEYOR_USES_platform/animation platform/scene platform/assets)
set(CONVEYOR_USES_platform/audio platform/scene platform/assets)

# The layers above the platform, bottom first ("platform" stands for every platform module).
set(CONVEYOR_LAYERS core audio haptics ui gameplay game app)
set(CONVEYOR_USES_core platform)
set(CONVEYOR_USES_audio core)
set(CONVEYOR_USES_haptics core)
set(CONVEYOR_USES_ui core audio haptics)
set(CONVEYOR_USES_gameplay ui)
set(CONVEYOR_USES_game gameplay)
set(CONVEYOR_USES_app game)

# CONVEYOR_ALLOWED_<unit>: the unit itself and every unit below it that it may include.
function(conveyor_allowed_units unit out)
  set(result ${unit})
  set(queue ${CONVEYOR_USES_${unit}})
  while(queue)
    list(POP_FRONT queue next)
    if(next IN_LIST result)
      continue()
    endif()
    list(APPEND result ${next})
    if(next STREQUAL "platform")
      foreach(module IN LISTS CONVEYOR_PLATFORM_MODULES)
        list(APPEND result platform/${module})
      endforeach()
    endif()
    list(APPEND queue ${CONVEYOR_USES_${next}})
  endwhile()
  list(REMOVE_DUPLICATES result)
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# A build step that checks every #include "..." of the project's own units against the table;
# every library target of the project depends on it.
function(conveyor_add_include_check)
  set(graph "")
  set(units "")
  foreach(module IN LISTS CONVEYOR_PLATFORM_MODULES)
    list(APPEND units platform/${module})
  endforeach()
  list(APPEND units ${CONVEYOR_LAYERS})
  set(sources "")
  foreach(unit IN LISTS units)
    conveyor_allowed_units(${unit} allowed)
    string(APPEND graph "set(\"ALLOWED_${unit}\" \"${allowed}\")\n")
    file(GLOB unit_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${unit}/*.h ${PROJECT_SOURCE_DIR}/${unit}/*.cpp)
    if(NOT unit MATCHES "^platform/")
      file(GLOB_RECURSE unit_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${unit}/*.h
           ${PROJECT_SOURCE_DIR}/${unit}/*.cpp)
    endif()
    list(APPEND sources ${unit_sources})
  endforeach()
  string(APPEND graph "set(UNITS \"${units}\")\n")
  set(graph_file ${PROJECT_BINARY_DIR}/include_graph.cmake)
  file(CONFIGURE OUTPUT ${graph_file} CONTENT "${graph}" @ONLY)
  set(stamp ${PROJECT_BINARY_DIR}/include_check.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DGRAPH=${graph_file}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${sources} ${graph_file} ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking includes against the layer table"
    VERBATIM)
  add_custom_target(include_check DEPENDS ${stamp})
endfunction()
