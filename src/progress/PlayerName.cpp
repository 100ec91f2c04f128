#include "progress/PlayerName.h"

#include <algorithm>
#include <cstdint>

#include "platform/Utf8.h"

namespace kites {

namespace {

// Spaces that draw nothing, so a name made only of them reads as no name.
bool isBlank(uint32_t cp) {
  return cp == 0x20 || cp == 0x85 || cp == 0xa0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200b) ||
         cp == 0x2028 || cp == 0x2029 || cp == 0x202f || cp == 0x205f || cp == 0x3000 ||
         cp == 0xfeff;
}

// Trims blanks from both ends.
std::string trimBlanks(const std::string& s) {
  size_t first = std::string::npos, end = 0;
  for (size_t i = 0; i < s.size();) {
    eng::Utf8Char c = eng::decodeUtf8(s, i);
    size_t len = std::max<size_t>(c.length, 1);  // a stray byte is not a blank
    if (c.length == 0 || !isBlank(c.codePoint)) {
      if (first == std::string::npos) first = i;
      end = i + len;
    }
    i += len;
  }
  return first == std::string::npos ? std::string() : s.substr(first, end - first);
}

}  // namespace

std::string cleanName(const std::string& typed) {
  // Only the start a name can be made of is looked at (its leading blanks, then one
  // more character than the cut keeps): a stored name of any length, from another
  // program or an old version, costs a frame no more than a short one.
  size_t end = 0, kept = 0;
  bool started = false;
  while (end < typed.size() && kept <= kMaxNameLength) {
    eng::Utf8Char c = eng::decodeUtf8(typed, end);
    if (c.length == 0) {
      ++end;
      continue;
    }
    bool shown = c.codePoint >= 0x20 && c.codePoint != 0x7f;
    if (shown && (started || !isBlank(c.codePoint))) {
      started = true;
      ++kept;
    }
    end += c.length;
  }
  std::string name = trimBlanks(eng::sanitizeUtf8(typed.substr(0, end)));
  return trimBlanks(eng::sanitizeUtf8(name, kMaxNameLength));
}

}  // namespace kites
