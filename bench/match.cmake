list(APPEND KITES_BENCH_SOURCES bench/PlaySceneBench.cpp)
