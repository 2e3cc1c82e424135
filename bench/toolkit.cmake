conveyor_add_bench(bench_toolkit SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_toolkit.cpp LIBS gameplay)
