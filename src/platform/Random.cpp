#include "platform/Random.h"

namespace eng {

float Random::range(float a, float b) {
  // Own mapping rather than std distributions, whose output differs between libraries.
  double u = static_cast<double>(gen_()) / 4294967295.0;
  return static_cast<float>(a + (static_cast<double>(b) - a) * u);
}

int Random::range(int a, int b) {
  if (b <= a) return a;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  return static_cast<int>(a + static_cast<int64_t>(gen_() % span));
}

}  // namespace eng
