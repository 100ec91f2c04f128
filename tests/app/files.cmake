list(APPEND KITES_TEST_SOURCES
  tests/app/AppRunTest.cpp
  tests/app/JsonWriterTest.cpp
  tests/app/ReplayScriptTest.cpp
)
