#include "backend/gl/PictureCache.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "backend/gl/Png.h"
#include "platform/Log.h"

namespace eng {

namespace {

void setFilters(bool smooth, int levels) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  smooth ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
}

GLuint uploadPlain(int w, int h, const uint8_t* rgba) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  setFilters(false, 1);
  glBindTexture(GL_TEXTURE_2D, 0);
  return t;
}

// The mip chain is halved here rather than by glGenerateMipmap: a software driver
// compiles blit shaders for that on first use, which costs more than the whole chain.
GLuint uploadWithMips(PixelImage img) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  int level = 0;
  for (;;) {
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, img.width, img.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, img.rgba.data());
    if (img.width == 1 && img.height == 1) break;
    img = halvedPicture(img);
    ++level;
  }
  setFilters(true, level + 1);
  glBindTexture(GL_TEXTURE_2D, 0);
  return t;
}

// Fully transparent pixels take the colour of an opaque neighbour, so that filtering
// at a picture's edge does not pull in dark fringes. Four passes, each filling the holes
// next to what is known; only the holes on the edge are visited, as a picture's open
// areas cost a full scan per pass (most of its load time) otherwise.
void bleedEdges(PixelImage& img) {
  const int w = img.width, h = img.height;
  const size_t count = static_cast<size_t>(w) * h;
  std::vector<uint8_t> known(count);
  bool anyHole = false;
  for (size_t i = 0; i < count; ++i) {
    known[i] = img.rgba[i * 4 + 3] > 0;
    anyHole |= !known[i];
  }
  if (!anyHole) return;
  // The first pass's holes: those with a known pixel in their 3x3 block.
  std::vector<uint8_t> nearKnown(count);
  for (int y = 0; y < h; ++y) {
    const uint8_t* k = &known[static_cast<size_t>(y) * w];
    uint8_t* n = &nearKnown[static_cast<size_t>(y) * w];
    for (int x = 0; x < w; ++x) n[x] = k[x] | (x > 0 ? k[x - 1] : 0) | (x + 1 < w ? k[x + 1] : 0);
  }
  std::vector<uint32_t> holes, filled;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      size_t i = static_cast<size_t>(y) * w + x;
      if (known[i]) continue;
      if (nearKnown[i] | (y > 0 ? nearKnown[i - w] : 0) | (y + 1 < h ? nearKnown[i + w] : 0))
        holes.push_back(static_cast<uint32_t>(i));
    }
  std::vector<uint8_t> queued(count);  // pass + 1 in which a hole was listed
  for (int pass = 0; pass < 4 && !holes.empty(); ++pass) {
    filled.clear();
    for (uint32_t i : holes) {
      int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
      int r = 0, g = 0, b = 0, n = 0;
      for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
        for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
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
      filled.push_back(i);
    }
    for (uint32_t i : filled) known[i] = 1;
    // A hole of the next pass touches one filled in this one.
    holes.clear();
    for (uint32_t i : filled) {
      int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
      for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
        for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
          size_t j = static_cast<size_t>(ny) * w + nx;
          if (known[j] || queued[j] == pass + 2) continue;
          queued[j] = static_cast<uint8_t>(pass + 2);
          holes.push_back(static_cast<uint32_t>(j));
        }
    }
  }
}

bool safeName(const std::string& name) {
  return !name.empty() && name.find("..") == std::string::npos && name.front() != '/' &&
         name.find('\\') == std::string::npos;
}

}  // namespace

PixelImage halvedPicture(const PixelImage& img) {
  PixelImage out;
  out.width = std::max(1, img.width / 2);
  out.height = std::max(1, img.height / 2);
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  // Each pixel is the mean of the 2x2 block under it; a side of one pixel is not halved.
  int stepX = img.width > 1 ? 1 : 0, stepY = img.height > 1 ? 1 : 0;
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      const uint8_t* a = img.at(x * 2, y * 2);
      const uint8_t* b = img.at(x * 2 + stepX, y * 2);
      const uint8_t* c = img.at(x * 2, y * 2 + stepY);
      const uint8_t* d = img.at(x * 2 + stepX, y * 2 + stepY);
      uint8_t* o = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
      for (int k = 0; k < 4; ++k) o[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
    }
  return out;
}

PictureCache::PictureCache(std::string picturesDir) : dir_(std::move(picturesDir)) {
  // A 2x2 checker so that a missing picture is obvious on screen.
  const uint8_t magenta[16] = {255, 0, 255, 255, 60, 0, 60, 255, 60, 0, 60, 255, 255, 0, 255, 255};
  placeholder_.texture = uploadPlain(2, 2, magenta);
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
      uint64_t sum[3] = {0, 0, 0}, weight = 0;
      for (size_t i = 0; i + 3 < img.rgba.size(); i += 4) {
        uint32_t a = img.rgba[i + 3];
        for (int k = 0; k < 3; ++k) sum[k] += img.rgba[i + k] * a;
        weight += a;
      }
      if (weight > 0)
        pic.mean = {static_cast<float>(static_cast<double>(sum[0]) / weight / 255),
                    static_cast<float>(static_cast<double>(sum[1]) / weight / 255),
                    static_cast<float>(static_cast<double>(sum[2]) / weight / 255), 1};
      bleedEdges(img);
      pic.width = img.width;
      pic.height = img.height;
      pic.texture = uploadWithMips(std::move(img));
      pic.missing = false;
    }
  }
  return pictures_.emplace(name, pic).first->second;
}

}  // namespace eng
