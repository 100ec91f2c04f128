/*
 * Builds shapes and paints as closures and turns them into pixels. Each shape maker pairs a
 * distance function with a box, and the combiners copy their inputs' functions, so a result
 * doesn't depend on the shapes it came from. Canvas::fill samples the distance at pixel centres
 * within the box, turns it into coverage and blends the paint over what is there, so the order of
 * fills is the order of layers. textMask and dilate make coverage masks for fillMask. Colour stays
 * premultiplied in the buffer until bytes() divides it out for savePng.
 */
#include "Canvas.h"

#include <stb_image_write.h>
#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace assetgen {

Rgba hex(unsigned rgb, float alpha) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
}

Rgba hsv(float h, float s, float v, float alpha) {
  // Wraps any hue into one turn: 1.25 becomes 0.25 and -0.25 becomes 0.75.
  h = h - std::floor(h);
  // i is the sixth of the colour circle and f the way through it. Hue 0.5 at full s and v gives i
  // = 3, f = 0 and so (0, 1, 1), cyan. The % 6 below catches a hue that rounds up to exactly 1.
  float i = std::floor(h * 6), f = h * 6 - i;
  float p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
  switch (static_cast<int>(i) % 6) {
    case 0:
      return {v, t, p, alpha};
    case 1:
      return {q, v, p, alpha};
    case 2:
      return {p, v, t, alpha};
    case 3:
      return {p, q, v, alpha};
    case 4:
      return {t, p, v, alpha};
    default:
      return {v, p, q, alpha};
  }
}

Rgba mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Rgba shade(Rgba c, float f) {
  // Up to 1 this scales towards black. Above 1 the excess is the share of the way to white: f =
  // 1.12 turns 0.5 into 0.56, and 2 or more gives white.
  if (f <= 1) return {c.r * f, c.g * f, c.b * f, c.a};
  float t = std::min(1.0f, f - 1);
  return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

namespace {
Box grow(Box b, float by) { return {b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by}; }
Box both(Box a, Box b) {
  // Boxes that don't meet give an upside-down box, over which fill's loops make no pass once its
  // margin can't close the gap.
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}
Box either(Box a, Box b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
}  // namespace

Shape circle(V2 c, float r) {
  return {[=](V2 p) { return length(p - c) - r; }, {c.x - r, c.y - r, c.x + r, c.y + r}};
}

Shape ellipse(V2 c, float rx, float ry) {
  // A close bound of the distance (exact on the axes), good for edges of a pixel or two.
  return {[=](V2 p) {
            V2 q = p - c;
            // k0 is 1 on the edge, and k1 scales the result to pixels. For radii 70 and 38, a
            // point 80 to the right has k0 = 1.143 and k1 = 0.0163, giving 10. At the centre k1 is
            // 0, hence the early return.
            float k0 = length(V2(q.x / rx, q.y / ry));
            float k1 = length(V2(q.x / (rx * rx), q.y / (ry * ry)));
            if (k1 < 1e-6f) return -std::min(rx, ry);
            return k0 * (k0 - 1) / k1;
          },
          {c.x - rx, c.y - ry, c.x + rx, c.y + ry}};
}

Shape roundRect(V2 a, V2 b, float r) {
  // a must be the top left corner and b the bottom right, or the half size h goes negative.
  V2 c = (a + b) * 0.5f, h = (b - a) * 0.5f;
  return {[=](V2 p) {
            // Position measured from the nearest corner circle's centre. For (4, 4) to (252, 252)
            // with r = 44, the point (128, 0) gives q = (-80, 48) and a distance of 48 - 44 = 4.
            V2 q{std::abs(p.x - c.x) - h.x + r, std::abs(p.y - c.y) - h.y + r};
            V2 m{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
            return length(m) + std::min(std::max(q.x, q.y), 0.0f) - r;
          },
          {a.x, a.y, b.x, b.y}};
}

// Needs at least one point, and neighbouring points must differ, since a zero-length edge would
// divide zero by zero.
Shape polygon(std::vector<V2> v) {
  Box box{1e9f, 1e9f, -1e9f, -1e9f};
  for (V2 p : v)
    box = {std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x),
           std::max(box.y1, p.y)};
  return {[v](V2 p) {
            float d = dot(p - v[0], p - v[0]);
            float s = 1;
            for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
              V2 e = v[j] - v[i], w = p - v[i];
              V2 b = w - e * std::clamp(dot(w, e) / dot(e, e), 0.0f, 1.0f);
              d = std::min(d, dot(b, b));
              // Counts edges crossed by a level ray from p; each crossing flips the sign, so an
              // odd count means inside. Distances stay squared until the final square root.
              bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
              if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
            }
            return s * std::sqrt(d);
          },
          box};
}

Shape capsule(V2 a, V2 b, float r) {
  return {[=](V2 p) {
            V2 pa = p - a, ba = b - a;
            // The lower limit on the divisor lets a and b be the same point, which gives a circle.
            float h = std::clamp(dot(pa, ba) / std::max(dot(ba, ba), 1e-6f), 0.0f, 1.0f);
            return length(pa - ba * h) - r;
          },
          {std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r,
           std::max(a.y, b.y) + r}};
}

Shape ring(const Shape& s, float w) {
  auto d = s.d;
  return {[=](V2 p) { return std::abs(d(p)) - w * 0.5f; }, grow(s.box, w)};
}
Shape unite(const Shape& a, const Shape& b) {
  auto da = a.d, db = b.d;
  return {[=](V2 p) { return std::min(da(p), db(p)); }, either(a.box, b.box)};
}
Shape intersect(const Shape& a, const Shape& b) {
  auto da = a.d, db = b.d;
  return {[=](V2 p) { return std::max(da(p), db(p)); }, both(a.box, b.box)};
}
Shape subtract(const Shape& a, const Shape& b) {
  auto da = a.d, db = b.d;
  // Cutting away can't make a shape larger, so a's box still holds the result.
  return {[=](V2 p) { return std::max(da(p), -db(p)); }, a.box};
}
Shape offset(const Shape& s, float g) {
  auto d = s.d;
  return {[=](V2 p) { return d(p) - g; }, grow(s.box, std::max(g, 0.0f))};
}
Shape moved(const Shape& s, V2 by) {
  auto d = s.d;
  return {[=](V2 p) { return d(p - by); },
          {s.box.x0 + by.x, s.box.y0 + by.y, s.box.x1 + by.x, s.box.y1 + by.y}};
}
Shape star(V2 c, float outer, float inner, int n, float turn) {
  std::vector<V2> pts;
  for (int i = 0; i < 2 * n; ++i) {
    // With no turn the first point is at -90 degrees, which is straight up because y grows
    // downwards.
    float a = turn + 3.14159265f * i / n - 3.14159265f / 2;
    float r = i % 2 ? inner : outer;
    pts.push_back(c + V2(std::cos(a), std::sin(a)) * r);
  }
  return polygon(pts);
}
Shape halfPlane(V2 a, V2 b) {
  V2 e = b - a;
  V2 n = V2(e.y, -e.x) * (1.0f / std::max(length(e), 1e-6f));  // points to the right side
  // A half plane has no bounds, so its box is the huge default; intersecting it with another shape
  // brings the box down to size.
  return {[=](V2 p) { return dot(p - a, n); }, Box{}};
}

Paint solid(Rgba c) {
  return [c](V2) { return c; };
}
Paint linear(V2 a, V2 b, Rgba ca, Rgba cb) {
  V2 e = b - a;
  float len2 = std::max(dot(e, e), 1e-6f);
  return [=](V2 p) { return mix(ca, cb, std::clamp(dot(p - a, e) / len2, 0.0f, 1.0f)); };
}
Paint radial(V2 c, float r, Rgba inner, Rgba outer) {
  return [=](V2 p) { return mix(inner, outer, std::clamp(length(p - c) / r, 0.0f, 1.0f)); };
}

Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4, 0.0f) {}

void Canvas::blend(int x, int y, Rgba c, float cover) {
  // Painting over with premultiplied colour: half-transparent white on an empty pixel stores 0.5
  // in all four channels. There is no range check, so callers keep x and y on the canvas.
  float a = c.a * cover;
  if (a <= 0) return;
  float* d = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
  d[0] = c.r * a + d[0] * (1 - a);
  d[1] = c.g * a + d[1] * (1 - a);
  d[2] = c.b * a + d[2] * (1 - a);
  d[3] = a + d[3] * (1 - a);
}

void Canvas::fill(const Shape& s, const Paint& paint, float soft) {
  Box b = grow(s.box, soft + 1);
  int x0 = std::max(0, static_cast<int>(std::floor(b.x0))),
      y0 = std::max(0, static_cast<int>(std::floor(b.y0)));
  int x1 = std::min(w_, static_cast<int>(std::ceil(b.x1))),
      y1 = std::min(h_, static_cast<int>(std::ceil(b.y1)));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      V2 p{x + 0.5f, y + 0.5f};
      float d = s.d(p);
      // The ramp is centred on the edge: with soft = 8, a distance of 0 gives half coverage, 2
      // gives 0.25, and 4 or more gives none. soft must be above zero.
      float cover = std::clamp(0.5f - d / soft, 0.0f, 1.0f);
      if (cover > 0) blend(x, y, paint(p), cover);
    }
}

void Canvas::fillMask(const std::vector<float>& mask, const Paint& paint) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      // The mask must hold one value for each canvas pixel; its size isn't checked.
      float m = mask[static_cast<size_t>(y) * w_ + x];
      if (m > 0) blend(x, y, paint({x + 0.5f, y + 0.5f}), m);
    }
}

std::vector<unsigned char> Canvas::bytes() const {
  std::vector<unsigned char> out(px_.size());
  for (size_t i = 0; i < px_.size(); i += 4) {
    float a = px_[i + 3];
    for (int k = 0; k < 3; ++k) {
      // Divides alpha back out; almost empty pixels become black rather than dividing by zero.
      float v = a > 1e-5f ? px_[i + k] / a : 0.0f;
      out[i + k] = static_cast<unsigned char>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    out[i + 3] = static_cast<unsigned char>(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
  }
  return out;
}

bool Canvas::savePng(const std::string& path) const {
  std::vector<unsigned char> b = bytes();
  return stbi_write_png(path.c_str(), w_, h_, 4, b.data(), w_ * 4) != 0;
}

bool textMask(const std::string& fontFile, const std::string& text, float px, V2 origin,
              bool centre, int w, int h, std::vector<float>& mask) {
  std::ifstream in(fontFile, std::ios::binary);
  if (!in) return false;
  // stb_truetype keeps a pointer into this data, so it must live as long as font is used.
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  stbtt_fontinfo font;
  if (!stbtt_InitFont(&font, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)))
    return false;
  float scale = stbtt_ScaleForPixelHeight(&font, px);
  // The first pass only measures, so the text can be centred. The drawing pass must add the same
  // advances and kerning or it drifts off centre. Each byte is taken as a code point, so the text
  // should be ASCII.
  float width = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&font, text[i], &adv, &lsb);
    width += adv * scale;
    if (i + 1 < text.size())
      width += scale * stbtt_GetCodepointKernAdvance(&font, text[i], text[i + 1]);
  }
  mask.assign(static_cast<size_t>(w) * h, 0.0f);
  float x = centre ? origin.x - width * 0.5f : origin.x;
  for (size_t i = 0; i < text.size(); ++i) {
    int gw = 0, gh = 0, ox = 0, oy = 0;
    // The fraction of x goes into the glyph's own rendering and the whole part into bx, so letters
    // aren't pushed onto whole pixels.
    unsigned char* bmp = stbtt_GetCodepointBitmapSubpixel(&font, scale, scale, x - std::floor(x), 0,
                                                          text[i], &gw, &gh, &ox, &oy);
    int bx = static_cast<int>(std::floor(x)) + ox, by = static_cast<int>(origin.y) + oy;
    for (int yy = 0; yy < gh; ++yy)
      for (int xx = 0; xx < gw; ++xx) {
        int px2 = bx + xx, py2 = by + yy;
        if (px2 < 0 || py2 < 0 || px2 >= w || py2 >= h) continue;
        float& m = mask[static_cast<size_t>(py2) * w + px2];
        // Keeping the larger value stops overlapping letter boxes from wiping out or adding to
        // each other.
        m = std::max(m, bmp[yy * gw + xx] / 255.0f);
      }
    stbtt_FreeBitmap(bmp, nullptr);
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&font, text[i], &adv, &lsb);
    x += adv * scale;
    if (i + 1 < text.size())
      x += scale * stbtt_GetCodepointKernAdvance(&font, text[i], text[i + 1]);
  }
  return true;
}

std::vector<float> dilate(const std::vector<float>& mask, int w, int h, float radius) {
  std::vector<float> out(mask.size(), 0.0f);
  int r = static_cast<int>(std::ceil(radius));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float best = 0;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          int xx = x + dx, yy = y + dy;
          if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
          float m = mask[static_cast<size_t>(yy) * w + xx];
          if (m <= best) continue;
          // Full strength up to radius - 0.5, fading to none at radius + 0.5: with radius 5, a
          // distance of 5 gives half. As this never exceeds 1, values no larger than best are
          // skipped above.
          float fall = std::clamp(radius + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)),
                                  0.0f, 1.0f);
          best = std::max(best, m * fall);
        }
      out[static_cast<size_t>(y) * w + x] = best;
    }
  return out;
}

}  // namespace assetgen
