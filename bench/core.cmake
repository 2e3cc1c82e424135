conveyor_add_bench(bench_save SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_save.cpp
  LIBS core ZLIB::ZLIB nlohmann_json::nlohmann_json)
