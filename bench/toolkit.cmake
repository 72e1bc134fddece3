# The toolkit's layout, drawing and picture loading.
find_package(JPEG REQUIRED)
vorlix_benchmark(bench_toolkit SOURCES toolkit_bench.cpp LIBS vorlix_toolkit JPEG::JPEG)

# Not a Google Benchmark: one decode per file, for measure-pictures' peak memory.
add_executable(decode-picture decode_picture.cpp)
target_link_libraries(decode-picture PRIVATE vorlix_toolkit)
