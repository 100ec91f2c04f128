#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/Trig.h"

using namespace eng;

namespace {

uint32_t bits(float f) {
  uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// Distance in units in the last place from the double result rounded to float.
double ulps(float got, double want) {
  const float w = static_cast<float>(want);
  const double unit = std::nextafter(std::fabs(w), INFINITY) - std::fabs(w);
  return std::fabs(static_cast<double>(got) - w) / unit;
}

}  // namespace

// The same bits on the desktop and in the browser (this table runs under node too): a
// replay hashes its whole state, and one differing bit in a turn shows there.
TEST(Trig, GivesTheseBitsOnEveryPlatform) {
  struct Case {
    float x;
    uint32_t sin, cos;
  };
  const std::vector<Case> cases = {
      {0.1f, 0x3dcc7577u, 0x3f7eb898u},   {1.0f, 0x3f576aa4u, 0x3f0a5140u},
      {-2.5f, 0xbf193578u, 0xbf4d17bfu},  {3.14159274f, 0xb3bbbd2eu, 0xbf800000u},
      {100.0f, 0xbf01a12eu, 0x3f5cc0eeu}, {-7777.7002f, 0x3f45d521u, 0x3f2279bbu},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bits(trig::sin(c.x)), c.sin) << c.x;
    EXPECT_EQ(bits(trig::cos(c.x)), c.cos) << c.x;
  }
  EXPECT_EQ(bits(trig::acos(0.3f)), 0x3fa20fafu);
  EXPECT_EQ(bits(trig::acos(-0.75f)), 0x401ace93u);
  EXPECT_EQ(bits(trig::acos(0.999f)), 0x3d37315au);
  EXPECT_EQ(bits(trig::atan2(0.6f, -0.8f)), 0x401fe0bbu);
  EXPECT_EQ(bits(trig::atan2(-3.0f, 0.5f)), 0xbfb3ec43u);
}

TEST(Trig, StaysWithinAnUlpOfTheTrueValue) {
  double worst = 0;
  for (int i = 0; i <= 100000; ++i) {
    const float x = -300.0f + 600.0f * static_cast<float>(i) / 100000.0f;
    const float u = std::fmod(x, 1.0f);  // in (-1, 1)
    const double dx = x, du = u;
    worst =
        std::max({worst, ulps(trig::sin(x), std::sin(dx)), ulps(trig::cos(x), std::cos(dx)),
                  ulps(trig::atan(x), std::atan(dx)), ulps(trig::acos(u), std::acos(du)),
                  ulps(trig::asin(u), std::asin(du)), ulps(trig::atan2(u, x), std::atan2(du, dx)),
                  ulps(trig::hypot(x, u), std::hypot(dx, du))});
  }
  EXPECT_LE(worst, 1.0);
  // Small angles keep their relative precision.
  EXPECT_EQ(trig::sin(1e-20f), 1e-20f);
  EXPECT_LE(ulps(trig::tan(0.7f), std::tan(0.7)), 1.0);
}

TEST(Trig, EdgesMatchTheCLibrary) {
  const float inf = INFINITY;
  EXPECT_TRUE(std::isnan(trig::sin(inf)));
  EXPECT_TRUE(std::isnan(trig::cos(-inf)));
  EXPECT_TRUE(std::isnan(trig::atan2(NAN, 1.0f)));
  EXPECT_TRUE(std::signbit(trig::sin(-0.0f)));
  EXPECT_EQ(trig::cos(0.0f), 1.0f);
  // atan2's quadrants and signed zeros
  constexpr double kPiD = 3.14159265358979323846;
  const float pi = static_cast<float>(kPiD), halfPi = static_cast<float>(kPiD / 2);
  EXPECT_EQ(trig::atan2(0.0f, -1.0f), pi);
  EXPECT_EQ(trig::atan2(-0.0f, -1.0f), -pi);
  EXPECT_TRUE(std::signbit(trig::atan2(-0.0f, 1.0f)));
  EXPECT_EQ(trig::atan2(1.0f, 0.0f), halfPi);
  EXPECT_EQ(trig::atan2(-1.0f, -0.0f), -halfPi);
  EXPECT_EQ(trig::atan2(inf, -inf), static_cast<float>(3 * kPiD / 4));
  EXPECT_EQ(trig::atan(-inf), -halfPi);
  // Out of range inputs to acos and asin clamp: a dot product of unit vectors can
  // round just past 1.
  EXPECT_EQ(trig::acos(1.0000001f), 0.0f);
  EXPECT_EQ(trig::acos(-1.5f), pi);
  EXPECT_EQ(trig::asin(2.0f), halfPi);
  EXPECT_EQ(trig::hypot(-inf, NAN), inf);
  EXPECT_EQ(trig::hypot(3e38f, -3e38f), inf);
}
