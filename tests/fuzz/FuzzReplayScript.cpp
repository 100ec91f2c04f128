// Replay scripts come from other people's bug reports: any bytes must parse or be
// refused with a message naming the line, and never name a file outside the folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/ReplayScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  kites::app::ReplayScript script;
  std::string error;
  if (!kites::app::parseReplayScript(text, "fuzz.txt", script, error)) {
    if (error.rfind("fuzz.txt:", 0) != 0) std::abort();
    return 0;
  }
  int64_t frame = 0;
  for (const auto& e : script.events) {
    if (e.frame < frame || e.line < 1) std::abort();
    frame = e.frame;
    bool file =
        e.verb == kites::app::ReplayVerb::kDump || e.verb == kites::app::ReplayVerb::kScreenshot;
    if (!file) continue;
    if (e.text.empty() || e.text[0] == '/' || e.text[0] == '\\') std::abort();
    // No part of the name may climb out of the script's folder.
    size_t start = 0;
    while (true) {
      size_t slash = e.text.find_first_of("/\\", start);
      if (e.text.substr(start, slash - start) == "..") std::abort();
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
  }
  return 0;
}
