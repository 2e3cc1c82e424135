# Every third-party library comes from Debian packages (tools/install-deps.sh).
if(EMSCRIPTEN)
  include(WebDependencies)  # the browser build's own prefix
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(glm REQUIRED)

# Bullet's own CMake config file is broken on Debian; pkg-config is reliable.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)

pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

if(CONVEYOR_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(CONVEYOR_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
