# The browser build played in headless Chromium (play_test.mjs beside this file). It needs the
# page that tools/web.sh builds into build-web/, Chromium and the node packages tools/web.sh
# installs; without any of them it is skipped with a message saying which is missing.
set(CONVEYOR_WEB_BUILD ${PROJECT_SOURCE_DIR}/build-web CACHE PATH "The browser build the web test plays")
find_program(CONVEYOR_NODE node)
if(CONVEYOR_NODE)
  add_test(NAME web_page
    COMMAND ${CONVEYOR_NODE} ${CMAKE_CURRENT_LIST_DIR}/play_test.mjs --page ${CONVEYOR_WEB_BUILD}
            --out ${PROJECT_BINARY_DIR}/web-test)
  set_tests_properties(web_page PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600 LABELS web)
else()
  add_test(NAME web_page COMMAND ${CMAKE_COMMAND} -E echo "SKIP: no node on PATH for the browser test")
endif()
