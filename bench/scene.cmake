conveyor_add_bench(bench_scene SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_scene.cpp LIBS platform)
