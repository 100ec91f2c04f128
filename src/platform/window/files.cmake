set(KITES_WINDOW_SOURCES src/platform/window/Placeholder.cpp)
