// Replay links come from strangers: any text read as a link is refused or is a script
// that writes no file and plays on a fresh store; and any script that parses goes into a
// link and comes back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/ReplayLink.h"
#include "app/ReplayScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kites::app;
  const std::string text(reinterpret_cast<const char*>(data), size);
  ReplayScript s;
  std::string error;
  if (readReplayLink(text, "link", s, error)) {
    if (!s.start.freshStore) std::abort();
    for (const ReplayEvent& e : s.events)
      if (e.verb == ReplayVerb::kDump || e.verb == ReplayVerb::kScreenshot) std::abort();
  } else if (error.rfind("link: ", 0) != 0) {
    std::abort();
  }
  if (!parseReplayScript(text, "fuzz.txt", s, error)) return 0;
  // A carriage return inside a name has no one-line form a link could give back.
  for (const ReplayEvent& e : s.events)
    if (e.object.find('\r') != std::string::npos || e.text.find('\r') != std::string::npos)
      return 0;
  for (const ReplayStoreValue& v : s.start.store)
    if (v.key.find('\r') != std::string::npos) return 0;
  ReplayScript back;
  if (!readReplayLink(replayLink(s), "link", back, error)) std::abort();
  if (replayScriptText(back) != replayScriptText(s)) std::abort();
  return 0;
}
