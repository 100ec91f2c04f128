/*
 * Converts between PixelImage and encoded pictures through stb, keeping no state between calls.
 */
#include "backend/gl/Png.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

namespace eng {

bool readPng(const std::string& path, PixelImage& out) {
  out = {};
  int w = 0, h = 0, n = 0;
  // The 4 forces RGBA whatever channel count the file reports in n, so a grey 10x10 picture still
  // yields 400 bytes.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) return false;
  out.width = w;
  out.height = h;
  out.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return true;
}

bool writePng(const std::string& path, const PixelImage& img) {
  if (img.empty()) return false;
  return stbi_write_png(path.c_str(), img.width, img.height, 4, img.rgba.data(), img.width * 4) !=
         0;
}

bool encodePng(const PixelImage& img, std::string& out) {
  out.clear();
  if (img.empty()) return false;
  // Captures nothing, so that it converts to the plain function pointer stb takes; the string
  // arrives through context instead.
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<size_t>(size));
  };
  return stbi_write_png_to_func(append, &out, img.width, img.height, 4, img.rgba.data(),
                                img.width * 4) != 0;
}

}  // namespace eng
