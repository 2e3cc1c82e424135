# The libraries of the browser build (emscripten): the same target names as the desktop build's
# cmake/Dependencies.cmake, carried by the prefix that tools/web/deps.sh builds from Debian's
# source packages (CONVEYOR_WEB_PREFIX), by emscripten itself (OpenAL on Web Audio, WebGL 2 for
# GLES 3) and by Debian's header-only packages.
if(NOT CONVEYOR_WEB_PREFIX OR NOT EXISTS ${CONVEYOR_WEB_PREFIX}/.complete)
  message(FATAL_ERROR "CONVEYOR_WEB_PREFIX must name a prefix built by tools/web/deps.sh")
endif()
set(web_include ${CONVEYOR_WEB_PREFIX}/include)
set(web_lib ${CONVEYOR_WEB_PREFIX}/lib)

# Debian's header-only libraries, reached through a folder of their own: adding /usr/include
# itself would put the desktop's C library headers in front of emscripten's.
set(web_headers ${PROJECT_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(folder nlohmann CLI glm stb)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: run tools/install-deps.sh")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${web_headers}/${folder} SYMBOLIC)
endforeach()

function(conveyor_web_library name)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(arg_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}")
  endif()
  if(arg_LIBS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${arg_LIBS}")
  endif()
  if(arg_OPTIONS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_OPTIONS "${arg_OPTIONS}")
  endif()
endfunction()

# Single-threaded: the browser build starts no threads (no shared memory, no special headers).
conveyor_web_library(Threads::Threads)
conveyor_web_library(SQLite::SQLite3 INCLUDES ${web_include} LIBS ${web_lib}/libsqlite3.a)
conveyor_web_library(ZLIB::ZLIB INCLUDES ${web_include} LIBS ${web_lib}/libz.a)
conveyor_web_library(nlohmann_json::nlohmann_json INCLUDES ${web_headers})
conveyor_web_library(CLI11::CLI11 INCLUDES ${web_headers})
conveyor_web_library(glm::glm INCLUDES ${web_headers})
conveyor_web_library(PkgConfig::BULLET INCLUDES ${web_include}/bullet
  LIBS "${web_lib}/libBulletDynamics.a;${web_lib}/libBulletCollision.a;${web_lib}/libLinearMath.a")
conveyor_web_library(PkgConfig::SDL2 INCLUDES "${web_include}/SDL2;${web_include}" LIBS ${web_lib}/libSDL2.a)
conveyor_web_library(PkgConfig::SDL2_TTF INCLUDES "${web_include}/SDL2;${web_include}/freetype2"
  LIBS "${web_lib}/libSDL2_ttf.a;${web_lib}/libfreetype.a;${web_lib}/libz.a;PkgConfig::SDL2")
conveyor_web_library(PkgConfig::OPENAL OPTIONS -lopenal)
# WebGL 2 through emscripten's GLES 3 headers; the link options are the executable's.
conveyor_web_library(PkgConfig::EPOXY)

# stb's implementations, which the desktop takes from Debian's libstb, compiled here once.
set(web_stb ${PROJECT_BINARY_DIR}/web-stb.c)
file(WRITE ${web_stb} "#define STB_IMAGE_IMPLEMENTATION\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n"
  "#include <stb_image.h>\n#include <stb_image_write.h>\n")
add_library(web_stb STATIC ${web_stb})
target_include_directories(web_stb SYSTEM PUBLIC ${web_headers}/stb)
add_library(PkgConfig::STB ALIAS web_stb)

# Every own target: exceptions on (the engine catches at each hook), as on the desktop.
add_compile_options(-fexceptions)
# libc++ 13 keeps coroutines under std::experimental; platform/scene/compat.h brings them into std,
# and clang 14 still names each coroutine's experimental traits in a deprecation warning.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
