#include "backend/gl/PictureCache.h"

#include <cstdint>
#include <vector>

#include "backend/gl/Png.h"
#include "platform/Log.h"

namespace eng {

namespace {

GLuint upload(int w, int h, const uint8_t* rgba, bool mipmaps) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mipmaps ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST);
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, 0);
  return t;
}

// Fully transparent pixels take the colour of an opaque neighbour, so that filtering
// at a picture's edge does not pull in dark fringes.
void bleedEdges(PixelImage& img) {
  int w = img.width, h = img.height;
  std::vector<uint8_t> known(static_cast<size_t>(w) * h);
  bool anyHole = false;
  for (size_t i = 0; i < known.size(); ++i) {
    known[i] = img.rgba[i * 4 + 3] > 0;
    anyHole |= !known[i];
  }
  if (!anyHole) return;
  for (int pass = 0; pass < 4; ++pass) {
    std::vector<uint8_t> next = known;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        size_t i = static_cast<size_t>(y) * w + x;
        if (known[i]) continue;
        int r = 0, g = 0, b = 0, n = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            size_t j = static_cast<size_t>(ny) * w + nx;
            if (!known[j]) continue;
            r += img.rgba[j * 4];
            g += img.rgba[j * 4 + 1];
            b += img.rgba[j * 4 + 2];
            ++n;
          }
        if (n == 0) continue;
        img.rgba[i * 4] = static_cast<uint8_t>(r / n);
        img.rgba[i * 4 + 1] = static_cast<uint8_t>(g / n);
        img.rgba[i * 4 + 2] = static_cast<uint8_t>(b / n);
        next[i] = 1;
      }
    known.swap(next);
  }
}

bool safeName(const std::string& name) {
  return !name.empty() && name.find("..") == std::string::npos && name.front() != '/' &&
         name.find('\\') == std::string::npos;
}

}  // namespace

PictureCache::PictureCache(std::string picturesDir) : dir_(std::move(picturesDir)) {
  // A 2x2 checker so that a missing picture is obvious on screen.
  const uint8_t magenta[16] = {255, 0, 255, 255, 60, 0, 60, 255, 60, 0, 60, 255, 255, 0, 255, 255};
  placeholder_.texture = upload(2, 2, magenta, false);
  placeholder_.width = placeholder_.height = 2;
  placeholder_.missing = true;
  placeholder_.mean = {1, 0, 1, 1};
}

PictureCache::~PictureCache() {
  for (auto& [name, p] : pictures_)
    if (!p.missing) glDeleteTextures(1, &p.texture);
  glDeleteTextures(1, &placeholder_.texture);
}

const GlPicture& PictureCache::get(const std::string& name) {
  auto it = pictures_.find(name);
  if (it != pictures_.end()) return it->second;
  GlPicture pic = placeholder_;
  if (!safeName(name)) {
    log::error("picture name refused: " + name);
  } else {
    std::string path = dir_ + "/" + name + ".png";
    PixelImage img;
    if (!readPng(path, img)) {
      log::error("picture not found: " + name + " (" + path + ")");
    } else {
      double sum[3] = {0, 0, 0}, weight = 0;
      for (size_t i = 0; i + 3 < img.rgba.size(); i += 4) {
        double a = img.rgba[i + 3] / 255.0;
        for (int k = 0; k < 3; ++k) sum[k] += img.rgba[i + k] * a;
        weight += a;
      }
      if (weight > 0)
        pic.mean = {static_cast<float>(sum[0] / weight / 255),
                    static_cast<float>(sum[1] / weight / 255),
                    static_cast<float>(sum[2] / weight / 255), 1};
      bleedEdges(img);
      pic.texture = upload(img.width, img.height, img.rgba.data(), true);
      pic.width = img.width;
      pic.height = img.height;
      pic.missing = false;
    }
  }
  return pictures_.emplace(name, pic).first->second;
}

}  // namespace eng
