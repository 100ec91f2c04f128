#include "app/ReplayScript.h"

#include <limits>

#include "app/CommandLine.h"
#include "progress/Countdown.h"

namespace kites::app {

const char* verbName(ReplayVerb v) {
  switch (v) {
    case ReplayVerb::kClick:
      return "click";
    case ReplayVerb::kPress:
      return "press";
    case ReplayVerb::kRelease:
      return "release";
    case ReplayVerb::kType:
      return "type";
    case ReplayVerb::kSelect:
      return "select";
    case ReplayVerb::kSlide:
      return "slide";
    case ReplayVerb::kKey:
      return "key";
    case ReplayVerb::kBackground:
      return "background";
    case ReplayVerb::kForeground:
      return "foreground";
    case ReplayVerb::kDump:
      return "dump";
    case ReplayVerb::kScreenshot:
      return "screenshot";
    case ReplayVerb::kClock:
      return "clock";
  }
  return "?";
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A '#' at the start of a line or after a blank starts a comment, so that "C#" can
// still be typed into a field.
std::string stripComment(const std::string& line) {
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || isBlank(line[i - 1]))) return line.substr(0, i);
  return line;
}

std::string trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && isBlank(s[b])) ++b;
  while (e > b && isBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Splits off words; `rest[k]` is the text from word k to the end of the line.
void splitWords(const std::string& s, std::vector<std::string>& words,
                std::vector<std::string>& rest) {
  size_t i = 0;
  while (true) {
    while (i < s.size() && isBlank(s[i])) ++i;
    if (i >= s.size()) break;
    size_t start = i;
    while (i < s.size() && !isBlank(s[i])) ++i;
    words.push_back(s.substr(start, i - start));
    rest.push_back(s.substr(start));
  }
}

// Output files named by a script stay inside the script's folder: a script may come
// from someone else's bug report.
bool isContainedRelativePath(const std::string& p) {
  if (p.empty() || p.front() == '/' || p.front() == '\\' || p.find(':') != std::string::npos)
    return false;
  size_t start = 0;
  while (start <= p.size()) {
    size_t slash = p.find_first_of("/\\", start);
    std::string part =
        p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part == "..") return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return true;
}

struct VerbShape {
  const char* name;
  ReplayVerb verb;
  int minArgs;
  int maxArgs;  // -1 = the rest of the line
  const char* usage;
};

const VerbShape kVerbs[] = {
    {"click", ReplayVerb::kClick, 1, 1, "click OBJ"},
    {"press", ReplayVerb::kPress, 1, 1, "press OBJ"},
    {"release", ReplayVerb::kRelease, 1, 1, "release OBJ"},
    {"type", ReplayVerb::kType, 1, -1, "type OBJ TEXT..."},
    {"select", ReplayVerb::kSelect, 2, 2, "select OBJ INDEX"},
    {"slide", ReplayVerb::kSlide, 2, 2, "slide OBJ VALUE"},
    {"key", ReplayVerb::kKey, 2, 2, "key NAME down|up"},
    {"background", ReplayVerb::kBackground, 0, 0, "background"},
    {"foreground", ReplayVerb::kForeground, 0, 0, "foreground"},
    {"dump", ReplayVerb::kDump, 1, 1, "dump FILE"},
    {"screenshot", ReplayVerb::kScreenshot, 1, 1, "screenshot FILE.png"},
    {"clock", ReplayVerb::kClock, 1, 1, "clock [+|-]SECONDS"},
};

}  // namespace

bool parseReplayScript(const std::string& text, const std::string& fileName, ReplayScript& out,
                       std::string& error) {
  out = ReplayScript{};
  out.file = fileName;
  int64_t lastFrame = 0;
  int lineNo = 0;
  size_t pos = 0;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;  // a byte-order mark from an editor

  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    std::string raw = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    pos = nl == std::string::npos ? text.size() : nl + 1;
    ++lineNo;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();

    auto fail = [&](const std::string& why) {
      error = fileName + ":" + std::to_string(lineNo) + ": " + why;
      return false;
    };
    if (raw.find('\0') != std::string::npos) return fail("NUL byte in line");

    std::string line = trim(stripComment(raw));
    if (line.empty()) continue;
    std::vector<std::string> words, rest;
    splitWords(line, words, rest);
    if (words.size() < 2) return fail("expected '<frame> <verb> <args>'");

    ReplayEvent e;
    e.line = lineNo;
    e.source = line;
    if (!parseInt64(words[0], e.frame) || e.frame < 0)
      return fail("frame '" + words[0] + "' is not a whole number 0 or more");
    if (e.frame < lastFrame)
      return fail("frame " + words[0] + " comes after frame " + std::to_string(lastFrame) +
                  "; lines must be in frame order");

    const VerbShape* shape = nullptr;
    for (const VerbShape& s : kVerbs)
      if (words[1] == s.name) shape = &s;
    if (!shape) return fail("unknown verb '" + words[1] + "'");
    e.verb = shape->verb;

    int args = static_cast<int>(words.size()) - 2;
    if (args < shape->minArgs || (shape->maxArgs >= 0 && args > shape->maxArgs))
      return fail("wrong number of arguments; expected '" + std::string(shape->usage) + "'");

    switch (e.verb) {
      case ReplayVerb::kClick:
      case ReplayVerb::kPress:
      case ReplayVerb::kRelease:
        e.object = words[2];
        break;
      case ReplayVerb::kType:
        e.object = words[2];
        e.text = words.size() > 3 ? rest[3] : std::string();
        break;
      case ReplayVerb::kSelect: {
        e.object = words[2];
        int64_t n = 0;
        if (!parseInt64(words[3], n) || n < 0 || n > std::numeric_limits<int>::max())
          return fail("index '" + words[3] + "' is not a whole number 0 or more");
        e.index = static_cast<int>(n);
        break;
      }
      case ReplayVerb::kSlide:
        e.object = words[2];
        if (!parseFiniteFloat(words[3], e.value))
          return fail("value '" + words[3] + "' is not a number");
        break;
      case ReplayVerb::kKey:
        e.text = words[2];
        if (words[3] != "down" && words[3] != "up")
          return fail("key state '" + words[3] + "' is not 'down' or 'up'");
        e.down = words[3] == "down";
        break;
      case ReplayVerb::kBackground:
      case ReplayVerb::kForeground:
        break;
      case ReplayVerb::kDump:
      case ReplayVerb::kScreenshot:
        e.text = words[2];
        if (!isContainedRelativePath(e.text))
          return fail("file '" + e.text + "' must be a relative path inside the script's folder");
        if (e.verb == ReplayVerb::kScreenshot &&
            (e.text.size() <= 4 || e.text.compare(e.text.size() - 4, 4, ".png") != 0))
          return fail("screenshot file '" + e.text + "' does not end in .png");
        break;
      case ReplayVerb::kClock: {
        // At most 10^9 s (some 31 years) a line: any wait, and far from overflow.
        std::string n = words[2];
        bool back = !n.empty() && n[0] == '-';
        if (!n.empty() && (n[0] == '+' || n[0] == '-')) n.erase(0, 1);
        uint64_t v = 0;
        if (!countdown::parseTicks(n, v) || v > 1000000000)
          return fail("'" + words[2] + "' is not a whole number of seconds (at most 1000000000)");
        e.seconds = back ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
        break;
      }
    }
    lastFrame = e.frame;
    out.events.push_back(std::move(e));
  }
  return true;
}

}  // namespace kites::app
