#include "backend/gl/GlReadBack.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "backend/gl/Gl.h"

namespace eng {

PixelImage readFramebuffer(int width, int height) {
  PixelImage img;
  img.width = width;
  img.height = height;
  img.rgba.resize(static_cast<size_t>(width) * height * 4);
  std::vector<uint8_t> rows(img.rgba.size());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  size_t stride = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)  // GL's rows start at the bottom
    std::copy_n(&rows[static_cast<size_t>(height - 1 - y) * stride], stride, &img.rgba[y * stride]);
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

bool readFramebufferPng(int width, int height, std::string& png) {
  return encodePng(readFramebuffer(width, height), png);
}

}  // namespace eng
