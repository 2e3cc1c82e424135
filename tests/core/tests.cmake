conveyor_add_test(core_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/utils/json_serializer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/utils/compression_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/utils/text_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/utils/number_format_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/savedata/save_data_manager_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/umbrella/umbrella_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stats/use_stats_manager_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/header_examples_test.cpp
  LIBS core ZLIB::ZLIB SQLite::SQLite3)
