// The command line: any argument list is parsed or refused with a message, never
// half-applied into a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Arguments are separated by NUL bytes, as they are in a process's memory.
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back() += static_cast<char>(data[i]);
  }
  kites::app::AppOptions options;
  std::string error;
  if (!kites::app::parseCommandLine(args, options, error) && error.empty()) std::abort();
  if (options.frames && *options.frames < 0) std::abort();
  int64_t n = 0;
  float f = 0;
  kites::app::parseInt64(args.front(), n);
  kites::app::parseFiniteFloat(args.front(), f);
  return 0;
}
