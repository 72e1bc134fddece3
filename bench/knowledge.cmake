# Loading and the verdict on a knowledge base at full capacity.
vorlix_benchmark(bench_knowledge SOURCES knowledge_bench.cpp LIBS vorlix_knowledge)
target_compile_definitions(bench_knowledge PRIVATE VORLIX_SHIPPED_DATA="${PROJECT_SOURCE_DIR}/data")
