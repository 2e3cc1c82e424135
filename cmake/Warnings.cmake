# Common compile options for the project's own targets: -Wall -Wextra, warnings as errors when
# CONVEYOR_WERROR is on, and every target waits for the include check (cmake/Layers.cmake).
#
# CONVEYOR_WERROR is off for a plain `cmake` build, so a newer or older compiler's new warnings never
# stop someone who only wants to build; tools/build.sh, tools/fuzz.sh and CI turn it on.
option(CONVEYOR_WERROR "Treat compiler warnings in the project's own code as errors" OFF)

# GCC 12 at -O3 (the Release build type) inlines std::string's copy and append deep enough to warn
# about its own code: -Wrestrict ("__builtin_memcpy ... may overlap", GCC bugs 105329 and 105651)
# and -Warray-bounds ("array subscript 1 is outside array bounds of basic_string[1]"), reported at
# lines of libstdc++'s headers from 11 of our files, none of them an error of ours. Those two
# warnings are off for exactly that compiler and build type; every other build keeps them (as
# errors with CONVEYOR_WERROR): the everyday -O2 build (tools/build.sh) still checks our code with
# both, the clang sanitizer build checks constant indices, and AddressSanitizer checks every access
# at run time. Rewriting the string code of those files to dodge the optimiser would not last:
# the next string concatenation anywhere brings the warning back.
set(CONVEYOR_GCC12_O3 "$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>,$<CONFIG:Release>>")

function(conveyor_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter
                         "$<${CONVEYOR_GCC12_O3}:-Wno-restrict;-Wno-array-bounds>")
  if(CONVEYOR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  get_target_property(type ${target} TYPE)
  if(TARGET conveyor_sanitizer_defaults AND type STREQUAL "EXECUTABLE")
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:conveyor_sanitizer_defaults>)
  endif()
  if(TARGET include_check)
    add_dependencies(${target} include_check)
  endif()
endfunction()
