#include "app/FrameTimes.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace eng {

namespace {

double percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(q * (v.size() - 1) + 0.5))];
}

const auto kLoadedAt = std::chrono::steady_clock::now();

}  // namespace

double processCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// From the kernel's start time (in steps of a clock tick, 10 ms), so that loading the
// libraries counts too; from when this file's statics were set up where that cannot be
// read.
double msSinceProcessStart() {
#ifdef __linux__
  std::ifstream f("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  size_t close = stat.rfind(')');
  timespec now{};
  long hz = sysconf(_SC_CLK_TCK);
  if (close != std::string::npos && hz > 0 && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i)  // field 22: start time, in ticks since boot
      if (i == 22)
        return (now.tv_sec + now.tv_nsec * 1e-9 - std::stod(field) / static_cast<double>(hz)) *
               1000.0;
  }
#endif
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - kLoadedAt).count() *
         1000.0;
}

double peakResidentMb() {
#ifdef __linux__
  rusage u{};
  if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
  return u.ru_maxrss / 1024.0;  // kilobytes on Linux
#else
  return 0;
#endif
}

void reportFrameTimes(const std::vector<double>& wallMs, const std::vector<double>& cpuMs,
                      FrameTimes* out) {
  if (wallMs.empty()) return;
  if (out) {
    out->medianMs = percentile(wallMs, 0.5);
    out->p99Ms = percentile(wallMs, 0.99);
    out->cpuMedianMs = percentile(cpuMs, 0.5);
  }
  std::printf(
      "frame time over %zu frames: median %.2f ms, p99 %.2f ms (cpu time: median %.2f ms, p99 %.2f "
      "ms)\n",
      wallMs.size(), percentile(wallMs, 0.5), percentile(wallMs, 0.99), percentile(cpuMs, 0.5),
      percentile(cpuMs, 0.99));
  std::printf("peak memory: %.1f MB\n", peakResidentMb());
  std::fflush(stdout);
}

}  // namespace eng
