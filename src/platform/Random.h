#pragma once
// Seeded uniform random numbers, the same sequence on every platform for a seed.
#include <cstdint>
#include <random>

namespace eng {

class Random {
 public:
  explicit Random(uint32_t seed = 1) : gen_(seed) {}
  void seed(uint32_t s) { gen_.seed(s); }
  // Float in [a, b]; either end can come out.
  float range(float a, float b);
  // Integer in [a, b); never b. Returns a when b <= a.
  int range(int a, int b);
  float value() { return range(0.0f, 1.0f); }

 private:
  std::mt19937 gen_;
};

}  // namespace eng
