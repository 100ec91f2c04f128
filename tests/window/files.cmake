# The window backend's tests: pointer routing and markup run headless; drawing runs on
# SDL's offscreen driver and skips when no GL context can be made.
if(KITES_WINDOW)
  list(APPEND KITES_TEST_SOURCES
    tests/window/PointerRouterTest.cpp
    tests/window/RichTextTest.cpp
    tests/window/SoundDeviceTest.cpp
    tests/window/WindowTest.cpp
    tests/window/GameScreensTest.cpp
  )
endif()
