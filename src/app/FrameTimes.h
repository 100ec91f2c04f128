#pragma once
// Frame-time figures of a window's benchmark run, and the process clocks they come from.
#include <vector>

namespace eng {

// In milliseconds.
struct FrameTimes {
  double medianMs = 0, p99Ms = 0;  // wall time of runFrame, drawing and swap (vsync off)
  double cpuMedianMs = 0;          // CPU time of every thread of the process
  double firstFrameMs = 0;         // from the process's start to the first frame drawn
  double peakMb = 0;               // the most resident memory the process has held
};

// CPU time of the whole process, every thread (the software rasteriser's too).
double processCpuSeconds();
// Milliseconds since the process started, loading its libraries included where the
// system says when it started.
double msSinceProcessStart();
// The most memory the process has held at once, in MB (0 where it cannot be read).
double peakResidentMb();
// Prints the figures of the frames timed (wall and CPU milliseconds, one per frame) and
// the peak memory; fills `out` where given.
void reportFrameTimes(const std::vector<double>& wallMs, const std::vector<double>& cpuMs,
                      FrameTimes* out);

}  // namespace eng
