list(APPEND KITES_PLATFORM_SOURCES
  src/platform/store/ProgressStore.cpp
)
