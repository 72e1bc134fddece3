# vorlix-kb stats: 100 000 respondents on the shipped main test.
vorlix_benchmark(bench_kb_stats SOURCES kb_stats_bench.cpp LIBS vorlix_kb_stats)
target_compile_definitions(bench_kb_stats PRIVATE VORLIX_DATA_ROOT="${CMAKE_SOURCE_DIR}/data")
