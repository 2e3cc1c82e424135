conveyor_add_bench(bench_animation SOURCES ${CMAKE_CURRENT_LIST_DIR}/animation_bench.cpp LIBS platform)
