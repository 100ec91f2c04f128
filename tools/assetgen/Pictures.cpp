// The game's pictures, drawn from shapes: kites, tails, threads, avatars, emojis, icons,
// interface frames, the logo and a cloud.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Assets.h"
#include "Canvas.h"

namespace assetgen {

namespace {

// Paints the game's still pictures and writes them as PNG files. makePictures and makeWebIcons
// create a canvas of the wanted size, hand it to a draw function and pass the result to save,
// which records the name. The draw functions keep no state between calls: a picture depends only
// on the canvas and the arguments. Within one, a later fill lies over the earlier ones, so the
// calls run from back to front and their order is part of the picture. Many use fixed pixel
// positions and fit only the canvas size their caller gives them, while others measure the canvas
// and scale to it.
constexpr float kPi = 3.14159265f;
// Only drawLogo reads this absolute path. On a machine without the font the logo is still saved,
// but without its letters.
const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// The pupils of the avatars and of the eye kite use this ink; the emojis have a brown one of their
// own.
const Rgba kInk = hex(0x1d2233);

// Writes the canvas as dir/name.png. The bare name, without folder or extension, goes into made
// only after the write succeeded, so made lists just the pictures that were written, even when a
// run partly fails.
bool save(const Canvas& c, const std::string& dir, const std::string& name,
          std::vector<std::string>& made) {
  std::string path = dir + "/" + name + ".png";
  if (!c.savePng(path)) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return false;
  }
  made.push_back(name);
  return true;
}

// ---- kites ----

struct KiteFrame {
  // Corners on a 256-pixel canvas, y growing downwards. The side corners sit at y = 98, well above
  // the middle, which gives the short top and long lower half of a kite.
  V2 top{128, 10}, right{242, 98}, bottom{128, 248}, left{14, 98};
  // The point where the two spars cross, level with the side corners. It is 20 pixels above the
  // point that scaled() shrinks towards, so the two are not interchangeable.
  V2 centre() const { return {128, 98}; }
  Shape shape() const { return polygon({top, right, bottom, left}); }
  // The same diamond shrunk towards its centre of mass.
  Shape scaled(float f) const {
    // Each corner moves along the line to this point. With f = 0.7 the top goes from y = 10 to 118
    // - 108 * 0.7 = 42.4, and the nested diamonds keep an even margin instead of crowding one
    // corner.
    V2 c{128, 118};
    return polygon({lerp(c, top, f), lerp(c, right, f), lerp(c, bottom, f), lerp(c, left, f)});
  }
};

// base colours the sheet, a and b the pattern on it, and edge the rim, a dark tone of the base's
// hue.
struct Palette {
  Rgba base, a, b, edge;
};

// Derives the colours from the index alone, so a kite looks the same at every run and adding kites
// at the end leaves the earlier ones unchanged.
Palette kitePalette(int i) {
  // Stepping the hue by the golden ratio's fraction keeps neighbouring kites far apart on the
  // colour wheel: i = 0, 1, 2 give about 0.02, 0.64 and 0.26 turns. fmod keeps h below 1.
  float h = std::fmod(0.02f + i * 0.618034f, 1.0f);
  Palette p;
  p.base = hsv(h, 0.82f, 0.96f);
  // Every third kite takes cream here instead of the hue opposite the base. The sum h + 0.5 is not
  // wrapped, so hsv is handed hues of up to about 1.5 turns.
  p.a = i % 3 == 0 ? hex(0xfff4d6) : hsv(h + 0.5f, 0.78f, 0.92f);
  p.b = i % 4 == 1 ? hex(0x1f2a44) : hsv(h + 0.14f, 0.55f, 1.0f);
  p.edge = hsv(h, 0.7f, 0.35f);
  return p;
}

// Paints the pattern over a sheet that is already filled, leaving the base colour visible between
// the shapes. It relies on drawKite to add the rim and spars afterwards.
void kitePattern(Canvas& c, const KiteFrame& k, int pattern, const Palette& p) {
  Shape kite = k.shape();
  // Cuts a shape to the kite's outline. Shapes that run past the edge must go through this, or
  // they would colour the transparent surroundings; those drawn directly are meant to lie within
  // the diamond.
  auto in = [&](const Shape& s) { return intersect(s, kite); };
  V2 m = k.centre();
  switch (pattern) {
    case 0:  // halves
      // The line runs down the screen, so halfPlane keeps what is left of x = 128. Swapping the
      // two points would colour the right half.
      c.fill(in(halfPlane({128, 0}, {128, 256})), p.a);
      break;
    case 1:  // opposite quarters
      c.fill(polygon({k.top, m, k.left}), p.a);
      c.fill(polygon({k.bottom, m, k.right}), p.a);
      c.fill(in(circle(m, 16)), p.b);
      break;
    case 2:  // bands across
      // Only odd i paint, giving four bands 56 pixels apart: i = 1 covers y = 48 to 62 and i = 3
      // covers 104 to 118. The i % 4 test then alternates the two colours among them.
      for (int i = 0; i < 8; ++i)
        if (i % 2)
          c.fill(in(roundRect({0, 20.0f + i * 28}, {256, 34.0f + i * 28}, 0)),
                 i % 4 == 1 ? p.a : p.b);
      break;
    case 3:  // target
      // Largest disc first, since each smaller one has to cover the middle of the one before. The
      // last returns to the base colour.
      c.fill(in(circle({128, 118}, 62)), p.a);
      c.fill(in(circle({128, 118}, 38)), p.b);
      c.fill(in(circle({128, 118}, 16)), p.base);
      break;
    case 4:  // star
      // No clipping is needed: the star reaches 66 pixels from (128, 112), while the nearest edge
      // of the kite is about 80 pixels away.
      c.fill(star({128, 112}, 66, 28, 5), p.a);
      c.fill(star({128, 112}, 30, 13, 5), p.b);
      break;
    case 5:  // moon and star
      // Taking a smaller disc, shifted up and to the right, out of a larger one leaves a crescent
      // that is thick on the left. The star is then set in the hollow.
      c.fill(subtract(circle({118, 112}, 54), circle({140, 100}, 46)), p.a);
      c.fill(star({150, 108}, 22, 9, 5), p.b);
      break;
    case 6:  // chevrons
      for (int i = 0; i < 4; ++i) {
        float y = 40.0f + i * 48;
        // A V-shaped strip 20 pixels thick whose point hangs 56 pixels below its ends. For i = 0
        // the ends start at y = 40 and the point at y = 96.
        Shape v =
            polygon({{0, y}, {128, y + 56}, {256, y}, {256, y + 20}, {128, y + 76}, {0, y + 20}});
        c.fill(in(v), i % 2 ? p.b : p.a);
      }
      break;
    case 7: {  // checks along the spars
      // Eight cells of 32 pixels span the whole 256-pixel canvas; those with an odd gx + gy are
      // filled and the rest keep the base colour.
      for (int gy = 0; gy < 8; ++gy)
        for (int gx = 0; gx < 8; ++gx)
          if ((gx + gy) % 2)
            c.fill(in(roundRect({gx * 32.0f, gy * 32.0f}, {gx * 32.0f + 32, gy * 32.0f + 32}, 0)),
                   p.a);
      break;
    }
    case 8:  // nested diamonds
      c.fill(k.scaled(0.7f), p.a);
      c.fill(k.scaled(0.42f), p.b);
      c.fill(k.scaled(0.18f), p.base);
      break;
    case 9:  // slanted bands
      // Each band drifts 200 pixels to the right on its way down, so the loop has to begin left of
      // the canvas to reach the lower left corner: i = -4 starts at x = -176 and ends at x = 24.
      // For negative odd i, i % 2 is -1, which still counts as true, so the colours keep
      // alternating.
      for (int i = -4; i < 8; ++i) {
        float x = i * 44.0f;
        c.fill(in(polygon({{x, 0}, {x + 22, 0}, {x + 22 + 200, 256}, {x + 200, 256}})),
               i % 2 ? p.a : p.b);
      }
      break;
    case 10:  // sun rays
      // Steps of two through twelve 30-degree sectors leave six rays with equal gaps. Their length
      // of 300 exceeds the 150 pixels from m to the farthest corner, so the kite's outline, not
      // the ray's end, cuts them off.
      for (int i = 0; i < 12; i += 2) {
        float a0 = i * kPi / 6, a1 = (i + 1) * kPi / 6;
        c.fill(in(polygon({m, m + V2(std::cos(a0), std::sin(a0)) * 300,
                           m + V2(std::cos(a1), std::sin(a1)) * 300})),
               p.a);
      }
      c.fill(in(circle(m, 26)), p.b);
      break;
    case 11: {  // heart
      // Two lobes and a triangle, all scaled about o. The parameter k is that scale and hides the
      // kite frame k inside the lambda; at 0.5 the lobes' radius falls from 30 to 15 and the tip
      // sits 32 pixels below o.
      auto heart = [](V2 o, float k) {
        return unite(
            unite(circle(o + V2(-24, -12) * k, 30 * k), circle(o + V2(24, -12) * k, 30 * k)),
            polygon({o + V2(-52, 0) * k, o + V2(52, 0) * k, o + V2(0, 64) * k}));
      };
      c.fill(heart({128, 112}, 1.0f), p.a);
      c.fill(heart({128, 112}, 0.5f), p.b);
      break;
    }
    case 12:  // top triangle with a tip
      c.fill(polygon({k.top, k.right, k.left}), p.a);
      c.fill(polygon({{128, 200}, {150, 222}, {128, 248}, {106, 222}}), p.b);
      break;
    case 13:  // eye
      c.fill(in(ellipse({128, 112}, 70, 38)), hex(0xffffff));
      c.fill(circle({128, 112}, 28), p.a);
      c.fill(circle({128, 112}, 13), kInk);
      c.fill(circle({120, 104}, 5), hex(0xffffff));
      break;
    case 14:  // dots
      for (int gy = 0; gy < 7; ++gy)
        for (int gx = 0; gx < 7; ++gx) {
          // Odd rows shift by 18, half the 36-pixel spacing, so that their dots fall between those
          // of the rows above and below.
          V2 cc{20.0f + gx * 36 + (gy % 2) * 18, 24.0f + gy * 34};
          c.fill(in(circle(cc, 10)), (gx + gy) % 3 ? p.a : p.b);
        }
      break;
    case 15:  // cross of the spars
      // Both wide bars go down before either narrow one. Drawn bar by bar instead, the second wide
      // bar would cut through the first narrow stripe at the crossing.
      c.fill(in(roundRect({106, 0}, {150, 256}, 0)), p.a);
      c.fill(in(roundRect({0, 78}, {256, 118}, 0)), p.a);
      c.fill(in(roundRect({118, 0}, {138, 256}, 0)), p.b);
      c.fill(in(roundRect({0, 90}, {256, 106}, 0)), p.b);
      break;
    case 16:  // flower
      for (int i = 0; i < 6; ++i) {
        // Six petals, 60 degrees apart, centred 34 pixels from the middle. With a radius of 24
        // they overlap their neighbours, and the disc drawn afterwards covers the place where they
        // meet.
        float a = i * kPi / 3;
        c.fill(circle({128 + std::cos(a) * 34, 114 + std::sin(a) * 34}, 24), p.a);
      }
      c.fill(circle({128, 114}, 22), p.b);
      break;
    // Pattern 17 lands here, as would any number without a case of its own.
    default: {  // lightning
      c.fill(
          in(polygon(
              {{150, 20}, {86, 128}, {124, 128}, {100, 236}, {176, 104}, {136, 104}, {170, 20}})),
          p.a);
      break;
    }
  }
}

// Builds one kite from the sheet upwards: gradient, pattern, fold shadow, rim, spars. The rim and
// spars come after the pattern so that no pattern colour covers them.
void drawKite(Canvas& c, int index) {
  KiteFrame k;
  Palette p = kitePalette(index);
  // With 35 kites, patterns 0 to 16 appear twice and pattern 17 once. Kites 3 and 21 share the
  // target, for example, but their base hues differ by about an eighth of a turn.
  int pattern = index % 18;
  Shape kite = k.shape();
  c.fill(kite, linear({0, 10}, {0, 248}, shade(p.base, 1.12f), shade(p.base, 0.86f)));
  kitePattern(c, k, pattern, p);
  // Paper fold: one half a little darker.
  c.fill(intersect(kite, halfPlane({128, 256}, {128, 0})), Rgba{0, 0, 0, 0.07f});
  // The ring is centred on the edge, 3.5 pixels to either side. Intersecting it with the kite
  // grown by half a pixel removes almost all of the outer part, so the rim does not enlarge the
  // outline.
  c.fill(intersect(ring(kite, 7), offset(kite, 0.5f)), p.edge);
  // The spars run from 3 to 97 percent of each diagonal, which keeps their round ends from
  // sticking out at the corners.
  c.fill(capsule(lerp(k.top, k.bottom, 0.03f), lerp(k.top, k.bottom, 0.97f), 2.2f),
         Rgba{0.2f, 0.13f, 0.07f, 0.7f});
  c.fill(capsule(lerp(k.left, k.right, 0.03f), lerp(k.left, k.right, 0.97f), 2.0f),
         Rgba{0.2f, 0.13f, 0.07f, 0.7f});
}

// ---- tails, threads, the reel ----

void drawTail(Canvas& c, Rgba col) {
  // A ribbon that waves down and narrows, ending in a tassel.
  std::vector<V2> leftSide, rightSide;
  // Samples the ribbon at 41 heights from y = 6 to 228. The sway grows with t, so the top hangs
  // straight at x = 32, while the half width w shrinks from 17 to 7.
  for (int i = 0; i <= 40; ++i) {
    float t = i / 40.0f;
    float y = 6 + t * 222;
    float x = 32 + std::sin(t * kPi * 2.4f) * 12 * t;
    float w = 17 - 10 * t;
    leftSide.push_back({x - w, y});
    rightSide.push_back({x + w, y});
  }
  std::vector<V2> pts = leftSide;
  // The right side is added from the bottom up, so that the outline goes down one side and back up
  // the other. Added from the top down it would cross itself.
  for (auto it = rightSide.rbegin(); it != rightSide.rend(); ++it) pts.push_back(*it);
  Shape ribbon = polygon(pts);
  c.fill(ribbon, linear({20, 0}, {44, 0}, shade(col, 1.18f), shade(col, 0.8f)));
  c.fill(intersect(ring(ribbon, 3), offset(ribbon, 0.5f)), shade(col, 0.55f));
  // The last pair of points is the ribbon's lower end, near (43, 228). The tassel starts there and
  // hangs 24 pixels, ending just inside the 256-pixel height.
  V2 end = (leftSide.back() + rightSide.back()) * 0.5f;
  for (int i = -2; i <= 2; ++i)
    c.fill(capsule(end, end + V2(i * 5.0f, 24), 2.2f), shade(col, 0.9f));
  c.fill(circle(end, 6), shade(col, 0.6f));
}

void drawThread(Canvas& c, Rgba a, Rgba b, bool rainbow) {
  // Twisted strands that tile in both directions.
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      // Pixels with the same x + y share a colour, which makes diagonal strands. At x = 3, y = 5
      // the sum is 1032, the remainder 8 and t = 0.5: the first pixel of colour b, at the strand's
      // brightest. The 1024 is a multiple of 16 and shifts nothing.
      float t = std::fmod(x + y + 1024.0f, 16.0f) / 16.0f;  // 16 divides 128: seamless
      float strand = std::sin(t * kPi);
      Rgba col = t < 0.5f ? a : b;
      // Replaces both strand colours but keeps the shading below. Going 128 pixels in either
      // direction adds exactly one turn of hue, so the rainbow also tiles on a 128-pixel canvas.
      if (rainbow) col = hsv((x + y) / 128.0f, 0.75f, 0.95f);
      col = shade(col, 0.7f + 0.42f * strand);
      c.fill(roundRect({static_cast<float>(x), static_cast<float>(y)}, {x + 1.0f, y + 1.0f}, 0),
             col);
    }
}

// The axle goes first so that the drum hides its middle. The end discs follow, covering the drum's
// top and bottom edges, and the two handles come last, over the discs.
void drawReel(Canvas& c) {
  Rgba wood = hex(0xc98a4b), woodDark = hex(0x8a5526), thread = hex(0xe8363c);
  c.fill(capsule({128, 30}, {128, 226}, 9), woodDark);  // axle
  c.fill(roundRect({78, 62}, {178, 194}, 10),
         linear({78, 0}, {178, 0}, shade(thread, 1.15f), shade(thread, 0.75f)));
  for (int i = 0; i < 12; ++i) {
    // Faint lines from y = 68 to 183.5, each dropping 4 pixels from left to right, so that the
    // drum looks wound rather than striped.
    float y = 68.0f + i * 10.5f;
    c.fill(capsule({82, y}, {174, y + 4}, 1.2f), Rgba{1, 1, 1, 0.25f});
  }
  for (float y : {50.0f, 206.0f}) {
    c.fill(ellipse({128, y}, 92, 18),
           linear({36, 0}, {220, 0}, shade(wood, 1.15f), shade(wood, 0.8f)));
    c.fill(ring(ellipse({128, y}, 92, 18), 3), woodDark);
  }
  c.fill(capsule({128, 6}, {128, 32}, 7), wood);
  c.fill(capsule({128, 224}, {128, 250}, 7), wood);
}

// ---- people and faces ----

void drawAvatar(Canvas& c, int i) {
  const unsigned backs[] = {0x4fc3f7, 0xffb74d, 0x81c784, 0xe57373,
                            0xba68c8, 0x4db6ac, 0xf06292, 0x9575cd};
  const unsigned skins[] = {0xf1c27d, 0xe0ac69, 0xc68642, 0x8d5524,
                            0xffdbac, 0xd9a066, 0xa86b3c, 0xf5cba7};
  const unsigned hairs[] = {0x2b1b10, 0x111111, 0x6b3e1f, 0x1a1a1a,
                            0xd8a64a, 0x3b2314, 0x0d0d0d, 0x8b4a2b};
  const unsigned shirts[] = {0x1e88e5, 0x43a047, 0xfdd835, 0x5e35b1,
                             0xef6c00, 0xd81b60, 0x00897b, 0x3949ab};
  Shape disc = circle({128, 128}, 120);
  c.fill(disc, radial({110, 90}, 170, shade(hex(backs[i]), 1.2f), shade(hex(backs[i]), 0.8f)));
  Rgba skin = hex(skins[i]), hair = hex(hairs[i]), shirt = hex(shirts[i]);
  // Shoulders and neck are cut to the disc because the ellipse reaches below it. They are drawn
  // before the face, which then covers the top of the neck.
  c.fill(intersect(ellipse({128, 250}, 92, 64), disc), shirt);
  c.fill(intersect(roundRect({108, 160}, {148, 200}, 8), disc), shade(skin, 0.9f));
  bool longHair = i % 2 == 1;
  // Not clipped, because both locks lie within the disc of radius 120. They go down before the
  // face and ears, which cover their inner parts.
  if (longHair) {  // falls beside the face, not under the chin
    c.fill(roundRect({62, 74}, {102, 200}, 20), hair);
    c.fill(roundRect({154, 74}, {194, 200}, 20), hair);
  }
  c.fill(ellipse({128, 118}, 54, 62), skin);
  c.fill(circle({74, 122}, 11), shade(skin, 0.92f));
  c.fill(circle({182, 122}, 11), shade(skin, 0.92f));
  switch (i % 4) {
    case 0:
      // This line runs from right to left, so halfPlane keeps the part above y = 96. Only the
      // crown of the ellipse remains and the face below stays free; the other styles use the same
      // cut at their own heights.
      c.fill(intersect(ellipse({128, 92}, 60, 46), halfPlane({256, 96}, {0, 96})), hair);
      break;
    case 1:
      c.fill(intersect(ellipse({128, 86}, 58, 40), halfPlane({256, 88}, {0, 88})), hair);
      break;
    case 2:  // a cap
      // The cap takes its colour from the shirt, and the avatars that wear it, 2 and 6, have even
      // numbers and so no long hair. Their hair colour shows only in the eyebrows.
      c.fill(intersect(ellipse({128, 88}, 60, 44), halfPlane({256, 86}, {0, 86})),
             shade(shirt, 0.8f));
      c.fill(roundRect({120, 74}, {206, 88}, 7), shade(shirt, 0.6f));
      break;
    default:  // a bun
      c.fill(circle({128, 46}, 22), hair);
      c.fill(intersect(ellipse({128, 90}, 58, 42), halfPlane({256, 90}, {0, 90})), hair);
      break;
  }
  for (float x : {106.0f, 150.0f}) {
    c.fill(ellipse({x, 120}, 9, 11), hex(0xffffff));
    c.fill(circle({x + 1, 122}, 6), kInk);
    c.fill(capsule({x - 10, 102}, {x + 10, 100}, 2.6f), shade(hair, 1.0f));
  }
  // The ring's part below y = 146 is a shallow arc that curves upwards at the ends, a smile.
  c.fill(intersect(ring(circle({128, 132}, 26), 6), halfPlane({0, 146}, {256, 146})),
         hex(0x9c2f2f));
  // The white border is painted last, over the edges of the shirt and background. It spans radii
  // 116 to 124 and so stays inside the 256-pixel canvas.
  c.fill(ring(disc, 8), hex(0xffffff));
}

// Shadow and head are the same for all faces; the switch adds the features and a pale gloss goes
// over everything. Only number 3 changes the head itself, with a redder edge to its gradient.
void drawEmoji(Canvas& c, int i) {
  Rgba face = hex(0xffcc33), faceEdge = hex(0xe59a00), ink = hex(0x5a3310);
  Shape head = circle({128, 128}, 112);
  c.fill(moved(head, {0, 6}), Rgba{0, 0, 0, 0.18f}, 8);
  Paint facePaint = radial({104, 92}, 170, shade(face, 1.15f), i == 3 ? hex(0xff6a3d) : faceEdge);
  c.fill(head, facePaint);
  // y places the mouth, r sets its width and w the line's thickness. The circle's centre is 0.6 r
  // above y and only what lies below y - 0.3 r is kept. smile(176, 52, 12) thus uses a centre at y
  // = 144.8, cuts at 160.4 and has its lowest point, on the middle of the line, at 196.8.
  auto smile = [&](float y, float r, float w) {
    c.fill(intersect(ring(circle({128, y - r * 0.6f}, r), w),
                     halfPlane({0, y - r * 0.3f}, {256, y - r * 0.3f})),
           ink);
  };
  auto eye = [&](float x) { c.fill(ellipse({x, 100}, 12, 18), ink); };
  switch (i) {
    case 0:  // happy
      eye(92), eye(164);
      smile(176, 52, 12);
      break;
    case 1:  // laughing
      for (float x : {92.0f, 164.0f})
        c.fill(intersect(ring(circle({x, 108}, 20), 9), halfPlane({256, 104}, {0, 104})), ink);
      // The lower half of a disc is the open mouth. The teeth are the same disc cut to a 16-pixel
      // strip, so their ends follow the mouth's curve.
      c.fill(intersect(circle({128, 146}, 58), halfPlane({0, 146}, {256, 146})), hex(0x7a1f1f));
      c.fill(intersect(circle({128, 146}, 58), roundRect({60, 146}, {196, 162}, 0)), hex(0xffffff));
      break;
    case 2:  // sad, with a tear
      eye(92), eye(164);
      // The top of a circle centred far below gives an arch, a mouth with its corners down. The
      // angry face uses the same one and differs in its brows and colour.
      c.fill(intersect(ring(circle({128, 212}, 44), 12), halfPlane({256, 186}, {0, 186})), ink);
      c.fill(unite(circle({170, 146}, 12), polygon({{160, 141}, {180, 141}, {170, 122}})),
             hex(0x4fc3f7));
      break;
    case 3:  // angry
      c.fill(capsule({70, 72}, {112, 90}, 7), ink);
      c.fill(capsule({186, 72}, {144, 90}, 7), ink);
      eye(94), eye(162);
      c.fill(intersect(ring(circle({128, 212}, 44), 12), halfPlane({256, 186}, {0, 186})), ink);
      break;
    case 4:  // sunglasses
      c.fill(roundRect({58, 84}, {122, 126}, 16), hex(0x1b1b1b));
      c.fill(roundRect({134, 84}, {198, 126}, 16), hex(0x1b1b1b));
      c.fill(capsule({110, 92}, {146, 92}, 5), hex(0x1b1b1b));
      c.fill(capsule({72, 94}, {92, 92}, 4), Rgba{1, 1, 1, 0.5f});
      smile(176, 46, 11);
      break;
    case 5:  // wink
      eye(92);
      c.fill(intersect(ring(circle({164, 110}, 18), 8), halfPlane({256, 104}, {0, 104})), ink);
      smile(176, 50, 12);
      c.fill(ellipse({146, 176}, 16, 12), hex(0xe5484d));
      break;
    case 6:  // surprised
      eye(92), eye(164);
      c.fill(ellipse({128, 170}, 24, 30), ink);
      c.fill(capsule({76, 68}, {106, 62}, 5), ink);
      c.fill(capsule({150, 62}, {180, 68}, 5), ink);
      break;
    // Reached by 7, the last index makePictures passes, and by any other number without a case.
    default: {  // hearts for eyes
      for (float x : {92.0f, 164.0f}) {
        Shape h = unite(unite(circle({x - 11, 96}, 14), circle({x + 11, 96}, 14)),
                        polygon({{x - 24, 102}, {x + 24, 102}, {x, 128}}));
        c.fill(h, hex(0xe53950));
      }
      smile(178, 50, 12);
      break;
    }
  }
  c.fill(ellipse({92, 60}, 30, 14), Rgba{1, 1, 1, 0.25f});
}

// ---- icons ----

void drawCoin(Canvas& c) {
  Rgba gold = hex(0xffcf3a), deep = hex(0xc98a00);
  // The dark disc sits 10 pixels lower than the face drawn over it, so a crescent of it remains at
  // the bottom as the coin's thickness. The check badge gets its depth the same way.
  c.fill(circle({128, 134}, 112), deep);
  c.fill(circle({128, 124}, 112), radial({96, 84}, 190, hex(0xfff09a), gold));
  c.fill(ring(circle({128, 124}, 84), 8), Rgba{0.75f, 0.5f, 0, 0.55f});
  c.fill(star({128, 126}, 56, 24, 5), linear({0, 70}, {0, 180}, hex(0xfff6c8), hex(0xf0b000)));
  c.fill(ring(star({128, 126}, 56, 24, 5), 4), Rgba{0.7f, 0.45f, 0, 0.6f});
}

void drawGem(Canvas& c) {
  V2 tl{62, 70}, tr{194, 70}, l{22, 114}, r{234, 114}, b{128, 236}, tm{128, 70};
  // The whole outline is filled first. The facets' anti-aliased edges let a little of what lies
  // beneath show where they meet, and this makes it blue rather than transparent.
  c.fill(polygon({tl, tr, r, b, l}), hex(0x1565c0));
  c.fill(polygon({tl, tm, {100, 114}, l}), hex(0x64b5f6));
  c.fill(polygon({tm, tr, r, {156, 114}}), hex(0x1e88e5));
  c.fill(polygon({{100, 114}, tm, {156, 114}}), hex(0xbbdefb));
  c.fill(polygon({l, {100, 114}, b}), hex(0x42a5f5));
  c.fill(polygon({{100, 114}, {156, 114}, b}), hex(0x90caf9));
  c.fill(polygon({{156, 114}, r, b}), hex(0x0d47a1));
  c.fill(ring(polygon({tl, tr, r, b, l}), 5), hex(0x0b2f6b));
  c.fill(star({86, 56}, 18, 5, 4), Rgba{1, 1, 1, 0.9f});
}

void drawSpin(Canvas& c) {
  const unsigned wedges[] = {0xe53935, 0xfdd835, 0x43a047, 0x1e88e5,
                             0x8e24aa, 0xfb8c00, 0x00acc1, 0xd81b60};
  V2 m{128, 136};
  Shape disc = circle(m, 100);
  for (int i = 0; i < 8; ++i) {
    // With y growing downwards the wedges run clockwise from the right. Each triangle reaches 150
    // pixels out, well beyond the disc of radius 100, so that clipping to the disc gives a round
    // outer edge without gaps.
    float a0 = i * kPi / 4, a1 = (i + 1) * kPi / 4;
    c.fill(intersect(polygon({m, m + V2(std::cos(a0), std::sin(a0)) * 150,
                              m + V2(std::cos(a1), std::sin(a1)) * 150}),
                     disc),
           hex(wedges[i]));
  }
  c.fill(ring(disc, 14), hex(0xffc107));
  for (int i = 0; i < 8; ++i) {
    float a = i * kPi / 4;
    c.fill(circle(m + V2(std::cos(a), std::sin(a)) * 100, 5), hex(0xfff8e1));
  }
  c.fill(circle(m, 20), hex(0xffffff));
  c.fill(ring(circle(m, 20), 5), hex(0xffa000));
  // The pointer's tip at y = 56 reaches 20 pixels below the disc's top, so it is drawn after the
  // wedges and the rim.
  c.fill(polygon({{108, 16}, {148, 16}, {128, 56}}), hex(0xffffff));
  c.fill(ring(polygon({{108, 16}, {148, 16}, {128, 56}}), 4), hex(0x37474f));
}

void drawLock(Canvas& c) {
  // The shackle is a closed ring; the body, drawn next from y = 108 down, hides its lower part so
  // that it seems to go into the lock.
  c.fill(ring(roundRect({78, 30}, {178, 150}, 50), 22), hex(0x9aa5b8));
  c.fill(roundRect({48, 108}, {208, 236}, 26),
         linear({0, 108}, {0, 236}, hex(0xffd54f), hex(0xf0a000)));
  c.fill(ring(roundRect({48, 108}, {208, 236}, 26), 6), hex(0x8a5a00));
  c.fill(circle({128, 160}, 18), hex(0x5d3a00));
  c.fill(roundRect({120, 164}, {136, 204}, 6), hex(0x5d3a00));
}

void drawCheck(Canvas& c) {
  c.fill(circle({128, 134}, 112), hex(0x1b7a2b));
  c.fill(circle({128, 124}, 112), radial({96, 84}, 200, hex(0x7ee07f), hex(0x2e9e3e)));
  c.fill(ring(circle({128, 124}, 112), 8), hex(0xffffff));
  // The two strokes share the point (112, 170), so their round ends merge into a smooth corner.
  Shape tick = unite(capsule({72, 128}, {112, 170}, 16), capsule({112, 170}, {188, 86}, 16));
  c.fill(tick, hex(0xffffff));
}

// The lucky wheel, without words: the game writes them over it in the player's language.
// Segment k sits k * 45 degrees clockwise from the top; the game pays by the same order
// (50, +1 spin, nothing, 500, 200, kite, 100, thread), so keep the colours, the words in
// the menu's wheel and its prizes together when changing any of them.
void drawWheel(Canvas& c) {
  const int w = c.width(), h = c.height();
  const V2 m{w * 0.5f, h * 0.5f};
  const float R = w * 0.46f;
  const unsigned colours[8] = {0xfdd835, 0x8e24aa, 0x78909c, 0xe53935,
                               0x43a047, 0x1e88e5, 0xfb8c00, 0x00acc1};
  c.fill(circle(m + V2(0, 8), R + 16), Rgba{0, 0, 0, 0.3f}, 8);
  Shape disc = circle(m, R);
  // Turns degrees clockwise from the top into a direction on the screen: 0 gives (0, -1), straight
  // up, and 90 gives (1, 0), to the right. The spin icon measures its angles from the right
  // instead.
  auto dir = [](float deg) {
    float a = deg * kPi / 180;
    return V2(std::sin(a), -std::cos(a));
  };
  for (int k = 0; k < 8; ++k) {
    // Half a segment to either side puts the middle of segment k at k * 45 degrees. For k = 3 that
    // is 112.5 to 157.5, centred to the lower right, in red.
    float a0 = k * 45.0f - 22.5f, a1 = k * 45.0f + 22.5f;
    Rgba col = hex(colours[k]);
    c.fill(intersect(polygon({m, m + dir(a0) * (R * 1.5f), m + dir(k * 45.0f) * (R * 1.5f),
                              m + dir(a1) * (R * 1.5f)}),
                     disc),
           radial(m, R, shade(col, 1.35f), col));
    c.fill(capsule(m, m + dir(a0) * R, 2.5f), hex(0xffffff, 0.85f));
  }
  // The rim covers the outer ends of the dividing lines, and the hub further down covers the point
  // where they meet. Both therefore have to follow the segments.
  c.fill(ring(disc, R * 0.07f), linear({0, m.y - R}, {0, m.y + R}, hex(0xffe082), hex(0xffa000)));
  for (int k = 0; k < 8; ++k)
    c.fill(circle(m + dir(k * 45.0f + 22.5f) * R, R * 0.025f), hex(0xfffde7));
  c.fill(circle(m, R * 0.16f), radial(m - V2(8, 8), R * 0.2f, hex(0xffffff), hex(0xffc107)));
  c.fill(ring(circle(m, R * 0.16f), 5), hex(0xb26a00));
}

void drawWheelPointer(Canvas& c) {
  float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  // The triangle's base lies inside the circle, so the union is one drop shape with its point at
  // the bottom. The circle is placed by the width alone, which requires a canvas taller than it is
  // wide.
  Shape arrow = unite(circle({w / 2, w / 2}, w * 0.42f),
                      polygon({{w * 0.14f, w * 0.62f}, {w * 0.86f, w * 0.62f}, {w / 2, h - 4}}));
  c.fill(offset(arrow, 6), hex(0xffffff));
  c.fill(arrow, linear({0, 0}, {0, h}, hex(0xff5252), hex(0xb71c1c)));
  c.fill(circle({w / 2, w / 2}, w * 0.16f), hex(0xffffff));
}

void drawBird(Canvas& c) {
  Rgba body = hex(0x2f3a45);
  // Wings raised in a shallow M, a body and a head, seen from below and behind.
  c.fill(polygon({{128, 70}, {96, 48}, {50, 34}, {8, 50}, {54, 48}, {92, 66}, {120, 88}}), body);
  c.fill(polygon({{128, 70}, {160, 48}, {206, 34}, {248, 50}, {202, 48}, {164, 66}, {136, 88}}),
         body);
  c.fill(ellipse({128, 80}, 16, 26), body);
  c.fill(circle({128, 54}, 11), body);
  c.fill(polygon({{123, 46}, {133, 46}, {128, 34}}), hex(0xf5a623));
  c.fill(polygon({{116, 100}, {140, 100}, {128, 118}}), body);
}

void drawCloud(Canvas& c) {
  // The puffs are joined into one shape before filling because the paint is slightly transparent:
  // filled one by one, their overlaps would show. The wide softness of 10 blurs the outline.
  Shape cloud = unite(unite(unite(circle({150, 150}, 70), circle({240, 116}, 90)),
                            unite(circle({340, 140}, 74), circle({410, 170}, 48))),
                      roundRect({90, 150}, {450, 214}, 32));
  c.fill(cloud, linear({0, 40}, {0, 220}, hex(0xffffff, 0.98f), hex(0xdfe8f2, 0.95f)), 10);
}

// Where two strings cross: a bright burst inside a ring, seen against sky and roofs.
// A tag that hangs over a kite: a rounded bubble with a point at the bottom, outlined
// in white so that it reads against sky and roofs alike.
void drawTag(Canvas& c, Rgba top, Rgba bottom) {
  float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  // The point's base starts at 0.6 h, above the bubble's lower edge at 0.68 h, so the two overlap
  // and no gap can open between them.
  Shape tag = unite(roundRect({8, 8}, {w - 8, h * 0.68f}, h * 0.18f),
                    polygon({{w * 0.36f, h * 0.6f}, {w * 0.64f, h * 0.6f}, {w / 2, h - 6}}));
  // The same shape goes down three times, largest first: a soft dark halo, a white one 4 pixels
  // larger than the tag, then the tag itself. What is left showing of the white is the outline.
  c.fill(offset(tag, 6), hex(0x10202c, 0.55f), 6);
  c.fill(offset(tag, 4), hex(0xffffff));
  c.fill(tag, linear({0, 0}, {0, h}, top, bottom));
}

void drawYouMarker(Canvas& c) { drawTag(c, hex(0x76ff03), hex(0x2e7d32)); }
void drawCatchMarker(Canvas& c) { drawTag(c, hex(0xffe082), hex(0xff8f00)); }

// A round badge with an arrow pointing right; turned on screen to point at the kite.
void drawEdgeArrow(Canvas& c) {
  // Width serves for both directions, so the canvas must be square. The two discs differ by 0.06
  // of it in radius, about 10 pixels at 168, and that is the white rim.
  float w = static_cast<float>(c.width());
  V2 m{w / 2, w / 2};
  c.fill(circle(m, w * 0.46f), hex(0xffffff));
  c.fill(circle(m, w * 0.40f), radial(m, w * 0.4f, hex(0x76ff03), hex(0x2e7d32)));
  Shape arrow =
      unite(polygon({{w * 0.50f, w * 0.24f}, {w * 0.80f, w * 0.50f}, {w * 0.50f, w * 0.76f}}),
            roundRect({w * 0.22f, w * 0.41f}, {w * 0.56f, w * 0.59f}, 4));
  c.fill(arrow, hex(0xffffff));
}

// A warning triangle with an exclamation mark: the health bar running low.
void drawWarning(Canvas& c) {
  float w = static_cast<float>(c.width());
  Shape tri = polygon({{w / 2, w * 0.08f}, {w * 0.95f, w * 0.88f}, {w * 0.05f, w * 0.88f}});
  c.fill(offset(tri, 8), hex(0xffffff));
  c.fill(tri, linear({0, 0}, {0, w}, hex(0xffd54f), hex(0xff6f00)));
  c.fill(capsule({w / 2, w * 0.36f}, {w / 2, w * 0.6f}, w * 0.055f), hex(0x3e2723));
  c.fill(circle({w / 2, w * 0.74f}, w * 0.06f), hex(0x3e2723));
}

void drawCrossMark(Canvas& c) {
  c.fill(circle({128, 128}, 120), Rgba{1, 0.85f, 0.2f, 0.25f}, 24);
  // The star's points reach 96 pixels and the ring's inner edge is at 98, so the burst stops just
  // short of the ring.
  c.fill(star({128, 128}, 96, 34, 8), radial({128, 128}, 100, hex(0xffffff), hex(0xffb300)));
  c.fill(ring(circle({128, 128}, 104), 12), hex(0xff3d00));
  c.fill(circle({128, 128}, 22), hex(0xffffff));
}

// A phone with its buzz marks, or struck through.
void drawVibration(Canvas& c, bool on) {
  Rgba body = on ? hex(0x263238) : hex(0x78909c);
  c.fill(roundRect({86, 40}, {170, 216}, 18), body);
  c.fill(roundRect({96, 58}, {160, 186}, 6), on ? hex(0x4fc3f7) : hex(0xcfd8dc));
  c.fill(circle({128, 200}, 7), hex(0xeceff1));
  if (on) {
    for (int side = -1; side <= 1; side += 2) {
      for (int k = 0; k < 2; ++k) {
        float r = 62.0f + 22 * k;
        Shape arc = ring(circle({128, 128}, r), 9);
        Shape keep = side < 0 ? halfPlane({128 - 46.0f, 300}, {128 - 46.0f, -40})
                              : halfPlane({128 + 46.0f, -40}, {128 + 46.0f, 300});
        c.fill(intersect(intersect(arc, keep), roundRect({0, 70}, {256, 186}, 0)), hex(0x43a047));
      }
    }
  } else {
    // The red bar comes after the phone so that it crosses over it. The switched-off phone is also
    // greyed, so the state does not rest on the bar alone.
    c.fill(capsule({52, 212}, {204, 44}, 12), hex(0xe53935));
  }
}

// Two beamed notes, or struck through.
void drawMusic(Canvas& c, bool on) {
  Rgba ink = on ? hex(0xffffff) : hex(0xb0bec5);
  c.fill(ellipse({84, 186}, 30, 22), ink);
  c.fill(ellipse({180, 166}, 30, 22), ink);
  c.fill(roundRect({104, 60}, {118, 186}, 4), ink);
  c.fill(roundRect({200, 40}, {214, 166}, 4), ink);
  // The slanted beam starts at the tops of both stems, y = 60 on the left and 40 on the right, and
  // overlaps them so that the notes read as one figure.
  c.fill(polygon({{104, 60}, {214, 40}, {214, 76}, {104, 96}}), ink);
  if (!on) c.fill(capsule({44, 216}, {212, 40}, 12), hex(0xe53935));
}

// These four fix the flag so that the drawings fit the table in makePictures, whose function
// pointers take only a canvas.
void drawVibrationOn(Canvas& c) { drawVibration(c, true); }
void drawVibrationOff(Canvas& c) { drawVibration(c, false); }
void drawMusicOn(Canvas& c) { drawMusic(c, true); }
void drawMusicOff(Canvas& c) { drawMusic(c, false); }

// ---- interface frames ----

void drawButtonFrame(Canvas& c) {
  float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  c.fill(roundRect({4, 14}, {w - 4, h - 2}, 34), hex(0x9e9e9e));
  // The face ends 12 pixels above the darker shape beneath it, and the strip left uncovered looks
  // like the button's thickness.
  c.fill(roundRect({4, 4}, {w - 4, h - 14}, 34),
         linear({0, 4}, {0, h - 14}, hex(0xffffff), hex(0xe2e2e2)));
  c.fill(roundRect({22, 12}, {w - 22, h * 0.42f}, 22), Rgba{1, 1, 1, 0.5f});
  c.fill(ring(roundRect({4, 4}, {w - 4, h - 14}, 34), 3), Rgba{0, 0, 0, 0.15f});
}

void drawRoundButton(Canvas& c) {
  c.fill(circle({128, 136}, 116), hex(0x9e9e9e));
  c.fill(circle({128, 124}, 116), radial({100, 80}, 200, hex(0xffffff), hex(0xdadada)));
  c.fill(ellipse({128, 70}, 70, 34), Rgba{1, 1, 1, 0.55f});
  c.fill(ring(circle({128, 124}, 116), 3), Rgba{0, 0, 0, 0.15f});
}

void drawPanel(Canvas& c) {
  c.fill(roundRect({4, 4}, {252, 252}, 44), linear({0, 4}, {0, 252}, hex(0xffffff), hex(0xeef1f6)));
  // A ring 8 wide on an edge inset by 4 reaches exactly to the canvas border; a wider one would be
  // cut off.
  c.fill(ring(roundRect({4, 4}, {252, 252}, 44), 8), hex(0xc9d3e3));
  c.fill(ring(roundRect({18, 18}, {238, 238}, 32), 2), Rgba{0.6f, 0.68f, 0.8f, 0.5f});
}

void drawHealthBar(Canvas& c) {
  float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  // The radius is half the bar's own height: at h = 64 the bar is 58 high and the radius 29, which
  // makes the ends full half circles.
  Shape bar = roundRect({3, 3}, {w - 3, h - 3}, h * 0.5f - 3);
  // Two blends meet at the middle: red to yellow on the left, yellow to green on the right. A
  // quarter of the way along, t * 2 = 0.5 is halfway to yellow; at three quarters, t * 2 - 1 = 0.5
  // is halfway to green.
  c.fill(bar, [w](V2 p) {
    float t = p.x / w;
    return t < 0.5f ? mix(hex(0xe53935), hex(0xfdd835), t * 2)
                    : mix(hex(0xfdd835), hex(0x43a047), t * 2 - 1);
  });
  c.fill(roundRect({14, 8}, {w - 14, h * 0.42f}, h * 0.2f), Rgba{1, 1, 1, 0.35f});
  c.fill(ring(bar, 4), hex(0x3a2a1a));
}

void drawCutButton(Canvas& c) {
  c.fill(circle({128, 136}, 116), hex(0x8e1b1b));
  c.fill(circle({128, 124}, 116), radial({100, 80}, 200, hex(0xff6b5b), hex(0xd32f2f)));
  c.fill(ring(circle({128, 124}, 96), 6), Rgba{1, 1, 1, 0.6f});
  Rgba w = hex(0xffffff);
  // Scissors: two blades crossing and two round handles.
  c.fill(polygon({{104, 150}, {118, 158}, {186, 58}, {176, 54}}), w);
  // The first blade mirrored about x = 128, so any change to one has to be made to the other.
  c.fill(polygon({{152, 150}, {138, 158}, {70, 58}, {80, 54}}), w);
  for (V2 h : {V2{96, 172}, V2{160, 172}}) c.fill(ring(circle(h, 20), 10), w);
  c.fill(circle({128, 128}, 6), hex(0xd32f2f));
}

void drawLogo(Canvas& c) {
  int w = c.width(), h = c.height();
  std::vector<float> text;
  // A failed mask is reported but is no error: the little kite is still drawn and the picture
  // saved, so makePictures can return true with a logo that has no letters. Watch the error output
  // for it.
  if (!textMask(kBoldFont, "KITES", 190, {330, 232}, true, w, h, text)) {
    std::fprintf(stderr, "assetgen: font %s not found; logo without letters\n", kBoldFont);
  } else {
    // Letters are stacked from back to front: the widest dark outline, a darker copy shifted down,
    // then the letters with their gradient. The plain mask has to come last, as the grown ones
    // would cover it.
    c.fillMask(dilate(text, w, h, 14), solid(hex(0x1d2b53)));
    std::vector<float> shadow(text.size(), 0.0f);
    // Copies the mask 6 rows lower. Starting at row 6 keeps y - 6 from going negative, and the top
    // rows stay at zero.
    for (int y = 6; y < h; ++y)
      for (int x = 0; x < w; ++x)
        shadow[static_cast<size_t>(y) * w + x] = text[static_cast<size_t>(y - 6) * w + x];
    c.fillMask(dilate(shadow, w, h, 5), solid(hex(0x0d1530)));
    c.fillMask(text, linear({0, 90}, {0, 240}, hex(0xfff176), hex(0xff7a1a)));
  }
  // A small kite flying off the last letter, on its string.
  Shape kite = polygon({{648, 28}, {716, 84}, {664, 178}, {600, 92}});
  c.fill(offset(kite, 8), hex(0x1d2b53));
  c.fill(kite, linear({600, 0}, {716, 0}, hex(0xff4d6d), hex(0xffb703)));
  c.fill(polygon({{648, 28}, {716, 84}, {658, 88}}), hex(0x3ad4ff));
  c.fill(capsule({648, 30}, {664, 176}, 2.5f), Rgba{0.11f, 0.17f, 0.33f, 0.8f});
  for (int i = 0; i < 14; ++i) {
    float t0 = i / 14.0f, t1 = (i + 1) / 14.0f;
    // The string begins at the kite's lowest corner, (664, 178), and swings down and left to about
    // (581, 298). Neighbouring pieces share an end point, so the 14 straight capsules look like
    // one curve.
    auto at = [](float t) { return V2(664 - t * 90 + std::sin(t * 7) * 10, 178 + t * 120); };
    c.fill(capsule(at(t0), at(t1), 3), hex(0x1d2b53));
  }
}

// The browser game's icon: a kite with its tail on the page's colour, drawn for any size
// (the shapes are in a 256-pixel square, scaled to the canvas).
void drawAppIcon(Canvas& c) {
  // Positions, radii and line widths must all be multiplied by s, or they would keep their pixel
  // size on other canvases: at 32 pixels s is 0.125 and the 5-unit tail becomes 0.625 pixels. The
  // canvas is taken to be square.
  const float s = c.width() / 256.0f;
  auto at = [s](float x, float y) { return V2(x * s, y * s); };
  // A radius of 0 fills the square right into its corners, so this icon has a solid background.
  c.fill(roundRect(at(0, 0), at(256, 256), 0), hex(0x1b2a41));
  c.fill(circle(at(128, 110), 96 * s), radial(at(128, 100), 110 * s, hex(0x2f4466), hex(0x1b2a41)));
  // Drawn before the kite because the tail starts at y = 196, above the kite's lower corner at
  // 204, and the sheet must hide that join. The pieces alternate between red and yellow.
  for (int i = 0; i < 12; ++i) {  // the tail
    float t0 = i / 12.0f, t1 = (i + 1) / 12.0f;
    auto tail = [&](float t) { return at(128 + std::sin(t * 6) * 14, 196 + t * 52); };
    c.fill(capsule(tail(t0), tail(t1), 5 * s), hex(i % 2 ? 0xffb703 : 0xe53935));
  }
  const V2 top = at(128, 24), left = at(52, 96), right = at(204, 96), bottom = at(128, 204);
  c.fill(polygon({top, right, bottom, left}), linear(top, bottom, hex(0xff5a4e), hex(0xc62828)));
  c.fill(polygon({top, right, at(128, 96)}), hex(0xffb703));
  c.fill(polygon({left, bottom, at(128, 96)}), hex(0xffb703));
  c.fill(capsule(top, bottom, 3.5f * s), Rgba{0.2f, 0.13f, 0.07f, 0.8f});
  c.fill(capsule(left, right, 3.0f * s), Rgba{0.2f, 0.13f, 0.07f, 0.8f});
}

}  // namespace

bool makeWebIcons(const std::string& dir, std::vector<std::string>& made) {
  bool ok = true;
  for (int size : {32, 192, 512}) {
    Canvas c(size, size);
    drawAppIcon(c);
    // With &= save runs even after an earlier failure, so one file that cannot be written does not
    // keep the rest from being tried; the result is still false. makePictures works the same way.
    ok &= save(c, dir, "icon-" + std::to_string(size), made);
  }
  return ok;
}

// Makes the numbered sets first and then the single pictures. A false result means at least one
// could not be saved, while those that were saved stay on disk and in made.
bool makePictures(const std::string& dir, std::vector<std::string>& made) {
  bool ok = true;
  for (int i = 0; i < kKiteCount; ++i) {
    Canvas c(256, 256);
    drawKite(c, i);
    ok &= save(c, dir, "kite_" + std::to_string(i), made);
  }
  const std::pair<const char*, unsigned> tails[] = {{"tail_red", 0xe53935},
                                                    {"tail_yellow", 0xfdd835},
                                                    {"tail_black", 0x2a2a2a},
                                                    {"tail_blue", 0x1e88e5}};
  for (auto& [name, col] : tails) {
    Canvas c(64, 256);
    drawTail(c, hex(col));
    ok &= save(c, dir, name, made);
  }
  const unsigned threadA[] = {0xf5f5f5, 0xe53935, 0x1e88e5, 0x7cb342, 0x212121, 0xffffff};
  const unsigned threadB[] = {0xc8c8c8, 0xffcdd2, 0xffffff, 0xfdd835, 0xffc107, 0xffffff};
  for (int i = 0; i < 6; ++i) {
    Canvas c(128, 128);
    // Thread 5 is the rainbow one; its entries in the two colour tables are ignored but have to be
    // there to keep the tables at six.
    drawThread(c, hex(threadA[i]), hex(threadB[i]), i == 5);
    ok &= save(c, dir, "thread_" + std::to_string(i), made);
  }
  for (int i = 0; i < 8; ++i) {
    Canvas c(256, 256);
    drawAvatar(c, i);
    ok &= save(c, dir, "avatar_" + std::to_string(i), made);
  }
  for (int i = 0; i < 8; ++i) {
    Canvas c(256, 256);
    drawEmoji(c, i);
    ok &= save(c, dir, "emoji_" + std::to_string(i), made);
  }
  // One row for each picture that needs no number. The size belongs to the drawing: drawCoin or
  // drawLogo place shapes at fixed pixels and would be cropped or off centre on another canvas,
  // whereas drawWheel takes its proportions from the width.
  struct Single {
    const char* name;
    int w, h;
    void (*draw)(Canvas&);
  };
  const Single singles[] = {
      {"icon_coin", 256, 256, drawCoin},
      {"icon_gem", 256, 256, drawGem},
      {"icon_spin", 256, 256, drawSpin},
      {"reel", 256, 256, drawReel},
      {"bird", 256, 128, drawBird},
      {"button", 256, 128, drawButtonFrame},
      {"button_round", 256, 256, drawRoundButton},
      {"panel", 256, 256, drawPanel},
      {"health_bar", 512, 64, drawHealthBar},
      {"cut_button", 256, 256, drawCutButton},
      {"logo", 768, 320, drawLogo},
      {"cloud", 512, 256, drawCloud},
      {"icon_lock", 256, 256, drawLock},
      {"icon_check", 256, 256, drawCheck},
      {"wheel", 512, 512, drawWheel},
      {"wheel_pointer", 120, 152, drawWheelPointer},
      {"cross_mark", 256, 256, drawCrossMark},
      {"you_marker", 240, 172, drawYouMarker},
      {"catch_marker", 240, 172, drawCatchMarker},
      {"edge_arrow", 168, 168, drawEdgeArrow},
      {"icon_warning", 128, 128, drawWarning},
      {"icon_vibration_on", 256, 256, drawVibrationOn},
      {"icon_vibration_off", 256, 256, drawVibrationOff},
      {"icon_music_on", 256, 256, drawMusicOn},
      {"icon_music_off", 256, 256, drawMusicOff},
  };
  for (const Single& s : singles) {
    Canvas c(s.w, s.h);
    s.draw(c);
    ok &= save(c, dir, s.name, made);
  }
  return ok;
}

}  // namespace assetgen
