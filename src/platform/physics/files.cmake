list(APPEND KITES_PLATFORM_SOURCES
  src/platform/physics/Physics.cpp
)
