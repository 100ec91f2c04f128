list(APPEND KITES_TEST_SOURCES
  tests/platform/EngineTest.cpp
)
include(tests/platform/files.cmake OPTIONAL)
