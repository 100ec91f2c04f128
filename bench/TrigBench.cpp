// The simulation's own sin and acos against the C library's, and the follow camera's
// slerp that uses them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/Math.h"
#include "platform/Trig.h"

using namespace eng;

namespace {

// Evenly spaced from -7 up to just under 7, a little more than a full turn either way.
std::vector<float> angles() {
  std::vector<float> a(1024);
  for (size_t i = 0; i < a.size(); ++i) a[i] = -7.0f + 14.0f * static_cast<float>(i) / 1024.0f;
  return a;
}

// The function is a template argument, so both sides of a comparison go through the same loop.
template <float (*F)(float)>
void sweep(benchmark::State& state, float scale) {
  const std::vector<float> a = angles();
  for (auto _ : state)
    for (float x : a) benchmark::DoNotOptimize(F(x * scale));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(a.size()));
}

// A float argument picks the float overload, so the library also works in single precision.
float stdSin(float x) { return std::sin(x); }
float stdAcos(float x) { return std::acos(x); }

void BM_TrigSin(benchmark::State& s) { sweep<trig::sin>(s, 1.0f); }
void BM_StdSin(benchmark::State& s) { sweep<stdSin>(s, 1.0f); }
// Dividing by 7 brings the angles into -1 to 1, where acos is defined.
void BM_TrigAcos(benchmark::State& s) { sweep<trig::acos>(s, 1.0f / 7.0f); }
void BM_StdAcos(benchmark::State& s) { sweep<stdAcos>(s, 1.0f / 7.0f); }

void BM_Slerp(benchmark::State& state) {
  const Quat a = euler(10, 20, 30), b = euler(-40, 80, 5);
  float t = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(slerp(a, b, t));
    // The value may pass 1 by less than one step before it returns to 0.
    t = t > 1 ? 0 : t + 0.001f;
  }
}

}  // namespace

BENCHMARK(BM_TrigSin);
BENCHMARK(BM_StdSin);
BENCHMARK(BM_TrigAcos);
BENCHMARK(BM_StdAcos);
BENCHMARK(BM_Slerp);
