#pragma once
// The window this build has: SDL's window (in a browser, the page's canvas) with OpenGL
// drawing, SDL sound, the device services and our own ad and game-service screens.
#include "app/WindowApp.h"

namespace eng {

const WindowBackends& gameWindow();

// The windowed game over gameWindow().
int runWindowed(Engine& engine, const WindowOptions& opts);

}  // namespace eng
