conveyor_add_test(physics_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/rigidbody_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/contact_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/header_examples_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/physics_queries_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/physics_settings_test.cpp
  LIBS platform)
