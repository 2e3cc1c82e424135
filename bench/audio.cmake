# bench_audio: CPU cost of mixing 32 playing sources (null output, loopback rendering, bookkeeping).
conveyor_add_bench(bench_audio SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_audio.cpp LIBS platform)
