#pragma once
// PNG files in and out, as 8-bit RGBA pixels with the top row first.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4
  bool empty() const { return width <= 0 || height <= 0; }
  // Pixel (x, y), y = 0 at the top; no bounds check.
  const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// False (and an empty image) when the file is missing or not a picture.
bool readPng(const std::string& path, PixelImage& out);
bool writePng(const std::string& path, const PixelImage& img);
// The PNG file's bytes, for writers that own the file; false for an empty image.
bool encodePng(const PixelImage& img, std::string& out);

}  // namespace eng
