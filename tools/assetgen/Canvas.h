#pragma once
// A small vector painter for the game's pictures: shapes are signed distance functions
// (negative inside, in pixels), filled with anti-aliased edges onto an RGBA canvas.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct V2 {
  float x = 0, y = 0;
  V2() = default;
  V2(float x_, float y_) : x(x_), y(y_) {}
  V2 operator+(V2 o) const { return {x + o.x, y + o.y}; }
  V2 operator-(V2 o) const { return {x - o.x, y - o.y}; }
  V2 operator*(float s) const { return {x * s, y * s}; }
  V2 operator-() const { return {-x, -y}; }
};
inline float dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
inline float length(V2 a) { return std::sqrt(dot(a, a)); }
inline V2 lerp(V2 a, V2 b, float t) { return a + (b - a) * t; }
inline V2 rotate(V2 p, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;  // straight alpha, 0..1
};
Rgba hex(unsigned rgb, float alpha = 1);
Rgba hsv(float h, float s, float v, float alpha = 1);  // h in turns
Rgba mix(Rgba a, Rgba b, float t);
Rgba shade(Rgba c, float f);  // f < 1 darker, > 1 lighter (towards white)

struct Box {
  float x0 = -1e9f, y0 = -1e9f, x1 = 1e9f, y1 = 1e9f;
};

// A shape: its distance function and a box that holds it.
struct Shape {
  std::function<float(V2)> d;
  Box box;
};

Shape circle(V2 c, float r);
Shape ellipse(V2 c, float rx, float ry);
Shape roundRect(V2 a, V2 b, float radius);
Shape polygon(std::vector<V2> pts);
Shape capsule(V2 a, V2 b, float radius);
Shape ring(const Shape& s, float width);  // an outline of the given width centred on the edge
Shape unite(const Shape& a, const Shape& b);
Shape intersect(const Shape& a, const Shape& b);
Shape subtract(const Shape& a, const Shape& b);
Shape offset(const Shape& s, float grow);  // grow > 0 makes it larger
Shape moved(const Shape& s, V2 by);
Shape star(V2 c, float outer, float inner, int points, float turn = 0);
// The side of the line a->b where cross(b - a, p - a) > 0: for a line running down the
// screen, the part left of it.
Shape halfPlane(V2 a, V2 b);

using Paint = std::function<Rgba(V2)>;
Paint solid(Rgba c);
Paint linear(V2 a, V2 b, Rgba ca, Rgba cb);
Paint radial(V2 c, float r, Rgba inner, Rgba outer);

class Canvas {
 public:
  Canvas(int w, int h);
  int width() const { return w_; }
  int height() const { return h_; }
  // softness: width of the edge ramp in pixels (1 = crisp, larger = blurred).
  void fill(const Shape& s, const Paint& p, float softness = 1);
  void fill(const Shape& s, Rgba c, float softness = 1) { fill(s, solid(c), softness); }
  // Paints every pixel whose coverage the mask gives (0..1, row-major, canvas size).
  void fillMask(const std::vector<float>& mask, const Paint& p);
  // Straight-alpha 8-bit RGBA, top row first.
  std::vector<unsigned char> bytes() const;
  bool savePng(const std::string& path) const;

 private:
  int w_, h_;
  std::vector<float> px_;  // premultiplied RGBA
  void blend(int x, int y, Rgba c, float cover);
};

// Text coverage from a TrueType font file, baseline at `origin`, pixel height `px`;
// centred on origin.x when `centre`.
bool textMask(const std::string& fontFile, const std::string& text, float px, V2 origin,
              bool centre, int w, int h, std::vector<float>& mask);
// Grows a coverage mask by `radius` pixels (for outlines).
std::vector<float> dilate(const std::vector<float>& mask, int w, int h, float radius);

}  // namespace assetgen
