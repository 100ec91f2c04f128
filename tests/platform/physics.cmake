list(APPEND KITES_TEST_SOURCES tests/platform/PhysicsTest.cpp)
