conveyor_add_test(gameplay_typewriter_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/header_examples_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/text_writer_test.cpp
  LIBS gameplay)
