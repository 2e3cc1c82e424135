conveyor_add_bench(bench_game_logic SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_game_logic.cpp LIBS game)
