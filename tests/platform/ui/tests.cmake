conveyor_add_test(ui_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/canvas_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/event_system_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/graphic_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/header_examples_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rect_transform_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_test.cpp
  LIBS platform)
