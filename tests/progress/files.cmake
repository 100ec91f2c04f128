list(APPEND KITES_TEST_SOURCES tests/progress/PrefsTest.cpp)
