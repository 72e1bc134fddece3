# Loading and the verdict on a knowledge base at full capacity.
vorlix_benchmark(bench_knowledge SOURCES knowledge_bench.cpp LIBS vorlix_knowledge)
