list(APPEND KITES_BENCH_SOURCES bench/Placeholder.cpp)
