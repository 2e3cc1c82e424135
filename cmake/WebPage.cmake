# The browser build's page, included by app/CMakeLists.txt when building with emscripten: the
# game links to index.html + index.js + index.wasm + index.data (the preloaded assets and fonts)
# at the top of the build folder. tools/web.sh drives it.
target_sources(app_core PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/browser_page.cpp)
target_link_libraries(app_core PRIVATE SQLite::SQLite3)

set(web_dir ${PROJECT_SOURCE_DIR}/tools/web)
set(font_dir /usr/share/fonts/truetype/dejavu)
set(preload "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets")
# The four faces the labels use, where the program looks for them; the large CJK fallbacks stay
# out of a page a phone downloads.
foreach(face DejaVuSans DejaVuSans-Bold DejaVuSans-Oblique DejaVuSans-BoldOblique)
  if(NOT EXISTS ${font_dir}/${face}.ttf)
    message(FATAL_ERROR "${font_dir}/${face}.ttf is missing: run tools/install-deps.sh")
  endif()
  list(APPEND preload "SHELL:--preload-file ${font_dir}/${face}.ttf@${font_dir}/${face}.ttf")
endforeach()
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)

set_target_properties(conveyor-game PROPERTIES
  OUTPUT_NAME index
  SUFFIX .html
  RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}
  LINK_DEPENDS "${web_dir}/shell.html;${web_dir}/pre.js;${web_assets}")
target_link_options(conveyor-game PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web -sMINIFY_HTML=0
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  # emscripten 3.1.6's socket calls (linked in by the C library's sendto) need ntohs kept.
  -sEXPORTED_FUNCTIONS=_main,_ntohs,_htons
  -lidbfs.js
  "SHELL:--shell-file ${web_dir}/shell.html"
  "SHELL:--pre-js ${web_dir}/pre.js"
  ${preload})
