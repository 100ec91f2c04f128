#pragma once
// Reading a drawn frame back from the window's framebuffer, for screenshots and frame
// captures.
#include <cstdint>
#include <string>
#include <vector>

#include "backend/gl/Png.h"

namespace eng {

// The window's framebuffer (width x height pixels) as GL keeps it: bottom row first,
// alpha kept.
std::vector<uint8_t> readFramebufferRows(int width, int height);
// Such rows as a picture: top row first and fully opaque.
PixelImage imageFromRows(const std::vector<uint8_t>& rows, int width, int height);
// The window's framebuffer (width x height pixels) as it was last drawn, top row first
// and fully opaque.
PixelImage readFramebuffer(int width, int height);
// The same as a PNG file's bytes; false when it cannot be encoded.
bool readFramebufferPng(int width, int height, std::string& png);

}  // namespace eng
