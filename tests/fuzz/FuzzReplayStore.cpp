// A replay saved from the window carries the whole store: whatever keys and values the
// store holds, the replay must read back as exactly those values (a value that cannot
// be carried is left out), and never as a script that is refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "app/ReplayRecorder.h"
#include "app/ReplayScript.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::log::setQuiet(true);
  // Fields split at 0xFF: key, value, key, value... A key whose first byte is odd holds
  // an integer made of its value's bytes.
  std::string in(reinterpret_cast<const char*>(data), size);
  std::map<std::string, int32_t> ints;
  std::map<std::string, std::string> strings;
  size_t at = 0;
  while (at <= in.size()) {
    size_t cut = in.find('\xff', at);
    std::string key = in.substr(at, cut == std::string::npos ? std::string::npos : cut - at);
    if (cut == std::string::npos) break;
    at = cut + 1;
    size_t end = in.find('\xff', at);
    std::string value = in.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? in.size() + 1 : end + 1;
    if (!key.empty() && (key[0] & 1)) {
      uint32_t n = 2166136261u;
      for (unsigned char c : value) n = (n ^ c) * 16777619u;
      strings.erase(key);
      ints[key] = static_cast<int32_t>(n);
    } else {
      ints.erase(key);
      strings[key] = value;
    }
  }

  std::string text = "@fresh-store\n" + kites::app::storeStartLines(ints, strings) + "@frames 1\n";
  kites::app::ReplayScript script;
  std::string error;
  if (!kites::app::parseReplayScript(text, "saved.txt", script, error)) std::abort();
  std::map<std::string, bool> seen;
  for (const kites::app::ReplayStoreValue& v : script.start.store) {
    if (seen[v.key]) std::abort();  // once each
    seen[v.key] = true;
    if (v.isString) {
      auto it = strings.find(v.key);
      if (it == strings.end() || it->second != v.text) std::abort();
    } else {
      auto it = ints.find(v.key);
      if (it == ints.end() || it->second != v.intValue) std::abort();
    }
  }
  // Plain names always make it.
  auto plain = [](const std::string& k) {
    if (k.empty()) return false;
    for (char c : k)
      if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
        return false;
    return true;
  };
  for (const auto& [k, n] : ints)
    if (plain(k) && !seen.count(k)) std::abort();
  for (const auto& [k, s] : strings)
    if (plain(k) && s.find('\0') == std::string::npos && !seen.count(k)) std::abort();
  return 0;
}
