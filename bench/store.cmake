list(APPEND KITES_BENCH_SOURCES bench/StoreBench.cpp)
