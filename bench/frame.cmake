# Frame time of the windowed game (needs the window backend).
if(KITES_WINDOW)
  list(APPEND KITES_BENCH_SOURCES bench/FrameBench.cpp)
endif()
