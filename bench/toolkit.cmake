# The toolkit's layout, drawing and picture loading.
find_package(JPEG REQUIRED)
vorlix_benchmark(bench_toolkit SOURCES toolkit_bench.cpp LIBS vorlix_toolkit JPEG::JPEG)
