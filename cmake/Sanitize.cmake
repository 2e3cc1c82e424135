# -DCONVEYOR_SANITIZE=ON: every target of the build (libraries, tests, tools) is compiled and linked
# with AddressSanitizer and UndefinedBehaviorSanitizer. Undefined behaviour stops the program at the
# first finding (-fno-sanitize-recover), so a test that reaches it fails instead of logging and going
# on. Works with gcc (libasan, libubsan) and clang (libclang-rt-14-dev).
#
# -DCONVEYOR_BUILD_FUZZ=ON (clang only) needs the sanitizers and adds libFuzzer's coverage
# instrumentation (-fsanitize=fuzzer-no-link) to every target, so that one build serves the fuzz
# targets and a test pass under the sanitizers (tools/fuzz.sh, .ci/run).
option(CONVEYOR_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(CONVEYOR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(CONVEYOR_SANITIZE=1)
  # Reports about system libraries that are not the project's faults, each with its reason, in
  # cmake/sanitizers/*.supp; conveyor_target_options adds these defaults to every executable.
  set(CONVEYOR_SANITIZER_DIR ${CMAKE_CURRENT_LIST_DIR}/sanitizers)
  file(READ ${CONVEYOR_SANITIZER_DIR}/lsan.supp CONVEYOR_LSAN_SUPPRESSIONS)
  set(CONVEYOR_UBSAN_SUPPRESSIONS ${CONVEYOR_SANITIZER_DIR}/ubsan.supp)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CONVEYOR_SANITIZER_DIR}/lsan.supp)
  configure_file(${CONVEYOR_SANITIZER_DIR}/default_options.cpp.in ${PROJECT_BINARY_DIR}/sanitizer_default_options.cpp @ONLY)
  add_library(conveyor_sanitizer_defaults OBJECT ${PROJECT_BINARY_DIR}/sanitizer_default_options.cpp)
  # Clang 14 cannot emit the function-type check of -fsanitize=function for split coroutines
  # ("Cannot represent a difference across sections", LLVM issues 49689 and 54153), and the routines
  # are coroutines: that one check is left out; ASan and the rest of UBSan stay.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-fno-sanitize=function)
  endif()
endif()

if(CONVEYOR_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "The fuzz targets need clang: CC=clang CXX=clang++ cmake ...")
  endif()
  if(NOT CONVEYOR_SANITIZE)
    message(FATAL_ERROR "The fuzz targets need -DCONVEYOR_SANITIZE=ON")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
