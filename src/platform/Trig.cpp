#include "platform/Trig.h"

#include <cfloat>
#include <cmath>

// Every step here must round the same everywhere: no fused multiply-add (the build turns
// contraction off), and only operations IEEE 754 rounds exactly.
namespace eng::trig {

namespace {

constexpr double kPio2 = 1.57079632679489661923;
// pi/2 split so that k * kPio2Hi is exact for the |k| below 2^20 that floats reach here.
constexpr double kPio2Hi = 1.57079632673412561417;  // 33 significant bits
constexpr double kPio2Lo = 6.07710050650619224932e-11;

// Taylor series on |r| <= pi/4; the first dropped term is below 1e-15.
double sinPoly(double r) {
  const double z = r * r;
  return r + r * z *
                 (-1.0 / 6 +
                  z * (1.0 / 120 +
                       z * (-1.0 / 5040 +
                            z * (1.0 / 362880 +
                                 z * (-1.0 / 39916800 +
                                      z * (1.0 / 6227020800.0 + z * (-1.0 / 1307674368000.0)))))));
}

double cosPoly(double r) {
  const double z = r * r;
  return 1 + z * (-1.0 / 2 +
                  z * (1.0 / 24 + z * (-1.0 / 720 + z * (1.0 / 40320 +
                                                         z * (-1.0 / 3628800 +
                                                              z * (1.0 / 479001600 +
                                                                   z * (-1.0 / 87178291200.0)))))));
}

// x = k pi/2 + r with |r| <= pi/4 (a little more for very large x, which still rounds
// the same everywhere).
double reduce(double x, int& k) {
  const double q = std::floor(x / kPio2 + 0.5);
  k = static_cast<int>(q - 4 * std::floor(q / 4));  // the quadrant, without overflow
  return (x - q * kPio2Hi) - q * kPio2Lo;
}

// sin(k pi/2 + r); cos is the same a quadrant on.
double onQuadrant(double r, int k) {
  switch (k & 3) {
    case 0:
      return sinPoly(r);
    case 1:
      return cosPoly(r);
    case 2:
      return -sinPoly(r);
    default:
      return -cosPoly(r);
  }
}

double sinD(double x) {
  int k = 0;
  const double r = reduce(x, k);
  return onQuadrant(r, k);
}

double cosD(double x) {
  int k = 0;
  const double r = reduce(x, k);
  return onQuadrant(r, k + 1);
}

// atan on [0, 1]: two half-angle steps bring x below tan(pi/16), where the series
// converges fast.
double atanUnit(double x) {
  for (int i = 0; i < 2; ++i) x = x / (1 + std::sqrt(1 + x * x));
  const double z = x * x;
  double sum = 0;
  for (int n = 21; n >= 3; n -= 2) sum = z * (1.0 / n - sum);
  return 4 * (x - x * sum);
}

double atanD(double x) {
  const double a = std::fabs(x);
  const double r = a > 1 ? kPio2 - atanUnit(1 / a) : atanUnit(a);
  return x < 0 ? -r : r;
}

double atan2D(double y, double x) {
  constexpr double kPi = 2 * kPio2;
  if (std::isnan(x) || std::isnan(y)) return x + y;
  if (y == 0) return std::signbit(x) ? std::copysign(kPi, y) : y;
  if (x == 0) return std::copysign(kPio2, y);
  if (std::isinf(x) || std::isinf(y)) {
    const double a = std::isinf(x) ? (std::isinf(y) ? kPio2 / 2 : 0) : kPio2;
    const double r = std::signbit(x) ? kPi - a : a;
    return std::copysign(r, y);
  }
  const double ay = std::fabs(y), ax = std::fabs(x);
  double r = ay > ax ? kPio2 - atanUnit(ax / ay) : atanUnit(ay / ax);
  if (x < 0) r = kPi - r;
  return std::copysign(r, y);
}

double clampUnit(float x) {
  if (std::isnan(x)) return x;
  return x < -1 ? -1.0 : x > 1 ? 1.0 : x;
}

}  // namespace

float sin(float x) {
  if (!std::isfinite(x)) return x - x;  // NaN for infinities, as the C library gives
  if (x == 0) return x;                 // keeps the sign of zero
  return static_cast<float>(sinD(x));
}

float cos(float x) {
  if (!std::isfinite(x)) return x - x;
  return static_cast<float>(cosD(x));
}

float tan(float x) {
  if (!std::isfinite(x)) return x - x;
  if (x == 0) return x;
  return static_cast<float>(sinD(x) / cosD(x));
}

float atan(float x) {
  if (std::isnan(x)) return x;
  if (std::isinf(x)) return static_cast<float>(std::copysign(kPio2, x));
  return static_cast<float>(atanD(x));
}

float atan2(float y, float x) { return static_cast<float>(atan2D(y, x)); }

float asin(float x) {
  const double c = clampUnit(x);
  return static_cast<float>(atan2D(c, std::sqrt((1 - c) * (1 + c))));
}

float acos(float x) {
  const double c = clampUnit(x);
  return static_cast<float>(atan2D(std::sqrt((1 - c) * (1 + c)), c));
}

float hypot(float x, float y) {
  if (std::isinf(x) || std::isinf(y)) return INFINITY;
  const double a = x, b = y;  // a float's square is exact in double: no overflow, one rounding
  const double r = std::sqrt(a * a + b * b);
  return r > FLT_MAX ? INFINITY : static_cast<float>(r);  // beyond a float: as the C library
}

}  // namespace eng::trig
