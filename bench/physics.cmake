list(APPEND KITES_BENCH_SOURCES bench/PhysicsBench.cpp)
