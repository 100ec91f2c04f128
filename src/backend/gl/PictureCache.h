#pragma once
// Pictures from data/pictures as OpenGL textures, loaded on first use. A missing or
// unreadable picture logs one error line and is drawn as a magenta placeholder.
#include <string>
#include <unordered_map>

#include "backend/gl/Gl.h"
#include "backend/gl/Png.h"
#include "platform/ui/Widgets.h"

namespace eng {

struct GlPicture {
  GLuint texture = 0;
  int width = 1;
  int height = 1;
  bool missing = false;
  Color mean{1, 1, 1, 1};  // average colour of the opaque pixels
  float aspect() const { return height > 0 ? static_cast<float>(width) / height : 1.0f; }
};

// The next level of a mip chain: half the size (a side of one pixel stays), each pixel the
// mean of the 2x2 block it covers.
PixelImage halvedPicture(const PixelImage& img);

// Pictures live on the GPU only: what drawing needs besides the texture (size, mean
// colour) is kept as numbers.
class PictureCache {
 public:
  explicit PictureCache(std::string picturesDir);
  ~PictureCache();  // the GL context must still be current
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  const GlPicture& get(const std::string& name);
  const std::string& folder() const { return dir_; }

 private:
  std::string dir_;
  std::unordered_map<std::string, GlPicture> pictures_;
  GlPicture placeholder_;
};

}  // namespace eng
