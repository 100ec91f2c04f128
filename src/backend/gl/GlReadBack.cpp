/*
 * Copies the window's pixels out of GL and turns them into a picture or a PNG. Only
 * readFramebufferRows needs the window's context current; imageFromRows works on plain memory, so
 * a caller may change the rows in between.
 */
#include "backend/gl/GlReadBack.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "backend/gl/Gl.h"

namespace eng {

std::vector<uint8_t> readFramebufferRows(int width, int height) {
  std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Matches the unpadded buffer: at an alignment of 8, a row 3 pixels wide would take 16 bytes
  // instead of 12.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  return rows;
}

PixelImage imageFromRows(const std::vector<uint8_t>& rows, int width, int height) {
  PixelImage img;
  img.width = width;
  img.height = height;
  img.rgba.resize(rows.size());
  const size_t stride = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)  // GL's rows start at the bottom
    std::copy_n(&rows[static_cast<size_t>(height - 1 - y) * stride], stride, &img.rgba[y * stride]);
  // Byte 3 of each pixel is its alpha.
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

PixelImage readFramebuffer(int width, int height) {
  return imageFromRows(readFramebufferRows(width, height), width, height);
}

bool readFramebufferPng(int width, int height, std::string& png) {
  return encodePng(readFramebuffer(width, height), png);
}

}  // namespace eng
