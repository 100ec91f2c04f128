#pragma once
// Reading a drawn frame back from the window's framebuffer, for screenshots and frame
// captures.
#include <string>

#include "backend/gl/Png.h"

namespace eng {

// The window's framebuffer (width x height pixels) as it was last drawn, top row first
// and fully opaque.
PixelImage readFramebuffer(int width, int height);
// The same as a PNG file's bytes; false when it cannot be encoded.
bool readFramebufferPng(int width, int height, std::string& png);

}  // namespace eng
