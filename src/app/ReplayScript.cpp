/*
 * Turns the text of a replay script into a ReplayScript, or into one error message that names the
 * file and the line. parseReplayScript walks the text line by line: a line that begins with '@'
 * goes to parseStartLine and fills out.start, and what is left after comments and empty lines
 * becomes an event in out.events. Both paths share the small helpers for blanks, comments, words
 * and escapes. The '@' lines must come before the first event, and event frames may not go down.
 * escapeScriptText is the writing side, whose output unescapeText reads back.
 */
#include "app/ReplayScript.h"

#include <limits>

#include "app/CommandLine.h"
#include "platform/Services.h"
#include "progress/Countdown.h"

namespace kites::app {

namespace {

// A '\r' is not a blank here, so the parser has to take it off the end of a line itself.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A '#' at the start of a line or after a blank starts a comment, so that "C#" can
// still be typed into a field.
std::string stripComment(const std::string& line) {
  // "a#b # c" gives "a#b " with its last blank: the first '#' follows a letter and stays text.
  // Callers trim the result.
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || isBlank(line[i - 1]))) return line.substr(0, i);
  return line;
}

std::string trim(const std::string& s) {
  // Text made of blanks alone gives an empty string, as b then meets e and the second loop does
  // not run.
  size_t b = 0, e = s.size();
  while (b < e && isBlank(s[b])) ++b;
  while (e > b && isBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Splits off words; `rest[k]` is the text from word k to the end of the line.
void splitWords(const std::string& s, std::vector<std::string>& words,
                std::vector<std::string>& rest) {
  // Both vectors are appended to and grow together, so a caller that reuses them clears them
  // first. For "5 type Name a  b", words[3] is "a" and rest[3] is "a  b", inner blanks kept.
  size_t i = 0;
  while (true) {
    while (i < s.size() && isBlank(s[i])) ++i;
    // Blanks at the end of the line stop here and add no empty word.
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
  // Turns down an empty name, a path that starts at a root, and a ':' anywhere, which rules out a
  // drive as in "C:x".
  if (p.empty() || p.front() == '/' || p.front() == '\\' || p.find(':') != std::string::npos)
    return false;
  size_t start = 0;
  // Looks at each part between slashes of either kind. "a/../b" fails at its second part, while
  // "a..b" passes because only a part that is exactly ".." counts. For "a/" start reaches 2, the
  // size, where substr still gives an empty part and the loop ends.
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

// Undoes escapeScriptText; false on a stray backslash.
bool unescapeText(const std::string& in, std::string& out) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\\') {
      out += in[i];
      continue;
    }
    // A backslash at the very end has nothing to escape and fails. On failure out keeps the part
    // read so far, so callers go by the result.
    if (++i >= in.size()) return false;
    switch (in[i]) {
      case '\\':
        out += '\\';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      default:
        return false;
    }
  }
  return true;
}

// The text after `skip` words and the one blank that follows them, as written.
std::string afterWords(const std::string& line, int skip) {
  // Blanks before each skipped word are passed over, but just one after the last, so further
  // blanks belong to the text: skipping 3 words of "5 type-exact Name  hi" gives " hi". With no
  // text left, i equals the size and the result is empty.
  size_t i = 0;
  for (int w = 0; w < skip; ++w) {
    while (i < line.size() && isBlank(line[i])) ++i;
    while (i < line.size() && !isBlank(line[i])) ++i;
  }
  if (i < line.size()) ++i;
  return line.substr(i);
}

// An "@" line: how the run starts. Returns an empty string or what is wrong.
std::string parseStartLine(const std::string& raw, ReplayStart& start) {
  // The caller passes the line from its '@' on, so there is at least one word and words[0] exists.
  const std::string& line = raw;
  std::vector<std::string> words, rest;
  splitWords(line, words, rest);
  const std::string& name = words[0];
  if (name == "@set-string") {
    // The value runs to the line's very end: a stored text may hold '#' or blanks.
    std::string kv = afterWords(line, 1);
    // The first '=' ends the key, so the text may hold more of them: "@set-string k=a=b" stores
    // "a=b" under k. Nothing after the '=' stores an empty text, but an empty key is refused.
    size_t eq = kv.find('=');
    if (words.size() < 2 || eq == std::string::npos || eq == 0)
      return "expected '@set-string KEY=TEXT'";
    ReplayStoreValue v;
    v.key = kv.substr(0, eq);
    v.isString = true;
    // afterWords drops a single blank, so a second one after "@set-string" ends up in the key and
    // is refused here.
    if (v.key.find_first_of(" \t") != std::string::npos) return "key '" + v.key + "' has a blank";
    // Read anywhere else in a script, such a key would start a comment.
    if (v.key[0] == '#') return "key '" + v.key + "' starts with '#'";
    if (!unescapeText(kv.substr(eq + 1), v.text))
      return "text of " + v.key + " has a '\\' that is not \\\\, \\n, \\r or \\t";
    start.store.push_back(std::move(v));
    return "";
  }
  // Start lines other than @set-string may end in a comment, so their words are split again
  // without it.
  words.clear();
  rest.clear();
  splitWords(trim(stripComment(line)), words, rest);
  // Set for exactly one argument, so a missing value and a surplus word both end in the usage
  // message of the branch.
  const std::string* v = words.size() == 2 ? &words[1] : nullptr;
  int64_t n = 0;
  // These two are plain switches, so repeating one changes nothing and is not an error.
  if (name == "@offline" || name == "@fresh-store") {
    if (words.size() != 1) return "expected '" + name + "' alone";
    (name == "@offline" ? start.offline : start.freshStore) = true;
  } else if (name == "@format") {
    if (!v || !parseInt64(*v, n) || n < 1 || n > std::numeric_limits<int>::max())
      return "expected '@format N' with N 1 or more";
    if (start.format) return "@format given twice";
    // When @format stands first, a newer replay fails with this message and not on some later line
    // that this build cannot read.
    if (n > kReplayFormat)
      return "this replay is format " + *v + ", newer than this build (" + kGameBuild +
             ") reads (format " + std::to_string(kReplayFormat) +
             " or older); play it with the build that saved it";
    start.format = static_cast<int>(n);
  } else if (name == "@build") {
    if (!v) return "expected '@build NAME'";
    if (!start.build.empty()) return "@build given twice";
    bool alike = false;
    // A build is accepted by its exact name in the list, not by being older or newer than this
    // one.
    for (const char* b : kBuildsThatPlayAlike) alike = alike || *v == b;
    if (!alike)
      return "this replay was saved by build " + *v +
             ", which plays differently from this build (" + kGameBuild + "); play it with build " +
             *v;
    start.build = *v;
  } else if (name == "@seed") {
    // n has 64 bits, so 4294967296 is caught here as too large; the cast below would wrap it to 0.
    if (!v || !parseInt64(*v, n) || n < 0 || n > std::numeric_limits<uint32_t>::max())
      return "expected '@seed S' with S from 0 to 4294967295";
    if (start.seed) return "@seed given twice";
    start.seed = static_cast<uint32_t>(n);
  } else if (name == "@clock") {
    uint64_t ticks = 0;
    if (!v || !parseClock(*v, ticks)) return "expected '@clock TIME' (local ticks or a date)";
    if (start.clock) return "@clock given twice";
    start.clock = ticks;
  } else if (name == "@utc-offset") {
    // A day either way is more than any time zone.
    if (!v || !parseInt64(*v, n) || n < -86400 || n > 86400)
      return "expected '@utc-offset SECONDS' from -86400 to 86400";
    if (start.utcOffset) return "@utc-offset given twice";
    start.utcOffset = n;
  } else if (name == "@scene") {
    if (!v || !parseInt64(*v, n) || n < 0 || n > std::numeric_limits<int>::max())
      return "expected '@scene INDEX'";
    if (start.scene) return "@scene given twice";
    start.scene = static_cast<int>(n);
  } else if (name == "@frames") {
    if (!v || !parseInt64(*v, n) || n < 0) return "expected '@frames N' with N 0 or more";
    if (start.frames) return "@frames given twice";
    start.frames = n;
  } else if (name == "@set") {
    // Without a value eq is npos and the next test stops at !v, before v is used. For "@set
    // coins=5" eq is 5, the key is "coins" and "5" is read as the number. A key given twice is
    // kept twice, in file order.
    size_t eq = v ? v->find('=') : std::string::npos;
    if (!v || eq == std::string::npos || eq == 0 || !parseInt64(v->substr(eq + 1), n) ||
        n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
      return "expected '@set KEY=INT' with a 32-bit integer";
    ReplayStoreValue sv;
    sv.key = v->substr(0, eq);
    sv.intValue = static_cast<int32_t>(n);
    start.store.push_back(std::move(sv));
  } else {
    return "unknown start line '" + name + "'";
  }
  return "";
}

// One spelling of a verb and how many words may follow it, counted after the comment is cut off.
// The usage text goes into the error message when the count is wrong.
struct VerbShape {
  const char* name;
  ReplayVerb verb;
  int minArgs;
  int maxArgs;  // -1 = the rest of the line
  const char* usage;
};

// "type" and "type-exact" give the same verb, so the parser looks at the spelling again to choose
// how the text is read. A new verb needs a row here and a case in the parser's switch, which has
// no default.
const VerbShape kVerbs[] = {
    {"click", ReplayVerb::kClick, 1, 1, "click OBJ"},
    {"press", ReplayVerb::kPress, 1, 1, "press OBJ"},
    {"release", ReplayVerb::kRelease, 1, 1, "release OBJ"},
    {"type", ReplayVerb::kType, 1, -1, "type OBJ TEXT..."},
    {"type-exact", ReplayVerb::kType, 1, -1, "type-exact OBJ TEXT"},
    {"select", ReplayVerb::kSelect, 2, 2, "select OBJ INDEX"},
    {"slide", ReplayVerb::kSlide, 2, 2, "slide OBJ VALUE"},
    {"key", ReplayVerb::kKey, 2, 2, "key NAME down|up"},
    {"background", ReplayVerb::kBackground, 0, 0, "background"},
    {"foreground", ReplayVerb::kForeground, 0, 0, "foreground"},
    {"dump", ReplayVerb::kDump, 1, 1, "dump FILE"},
    {"screenshot", ReplayVerb::kScreenshot, 1, 1, "screenshot FILE.png"},
    {"clock", ReplayVerb::kClock, 1, 1, "clock [+|-]SECONDS"},
    {"stick", ReplayVerb::kStick, 2, 2, "stick Horizontal|Vertical VALUE"},
    {"service", ReplayVerb::kService, 2, 2, "service NAME VALUE"},
    {"ad", ReplayVerb::kAd, 1, 1, "ad complete|skip|close|click|agree|decline"},
};

}  // namespace

std::string escapeScriptText(const std::string& text) {
  // The backslash must be escaped too, or a stored backslash followed by 'n' would come back as a
  // line end. A NUL passes through unchanged, and the parser refuses a line that holds one.
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  return out;
}

bool parseReplayScript(const std::string& text, const std::string& fileName, ReplayScript& out,
                       std::string& error) {
  // out is emptied first and filled as lines pass, so after a failure it holds the lines before
  // the bad one. The return value tells whether to use it; error is not touched on success.
  out = ReplayScript{};
  out.file = fileName;
  int64_t lastFrame = 0;
  int lineNo = 0;
  size_t pos = 0;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;  // a byte-order mark from an editor

  // A last line without '\n' is read like the others, and a text that ends in '\n' gives no extra
  // empty line.
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    std::string raw = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    pos = nl == std::string::npos ? text.size() : nl + 1;
    // Counted before anything is skipped, so empty lines and comments count and the number matches
    // what an editor shows.
    ++lineNo;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();

    auto fail = [&](const std::string& why) {
      error = fileName + ":" + std::to_string(lineNo) + ": " + why;
      return false;
    };
    if (raw.find('\0') != std::string::npos) return fail("NUL byte in line");

    // The comment is still in place here, because a @set-string text may hold a '#'. A
    // commented-out "# @seed 5" starts with '#', so it is not taken for a start line.
    std::string lead = trim(raw);
    if (!lead.empty() && lead[0] == '@') {
      if (!out.events.empty()) return fail("'@' lines come before the first event");
      // Trailing blanks may be part of a stored text.
      std::string why = parseStartLine(raw.substr(raw.find('@')), out.start);
      if (!why.empty()) return fail(why);
      continue;
    }

    std::string line = trim(stripComment(raw));
    if (line.empty()) continue;
    std::vector<std::string> words, rest;
    splitWords(line, words, rest);
    // Checked before words[1] is read as the verb.
    if (words.size() < 2) return fail("expected '<frame> <verb> <args>'");

    ReplayEvent e;
    e.line = lineNo;
    e.source = line;
    if (!parseInt64(words[0], e.frame) || e.frame < 0)
      return fail("frame '" + words[0] + "' is not a whole number 0 or more");
    // Equal frames are allowed, and such events keep their file order.
    if (e.frame < lastFrame)
      return fail("frame " + words[0] + " comes after frame " + std::to_string(lastFrame) +
                  "; lines must be in frame order");

    const VerbShape* shape = nullptr;
    for (const VerbShape& s : kVerbs)
      if (words[1] == s.name) shape = &s;
    if (!shape) return fail("unknown verb '" + words[1] + "'");
    e.verb = shape->verb;

    // "12 key Space down" has four words, so two arguments. The cases below index words[2] and
    // words[3] and rely on this check.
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
        if (words[1] == "type-exact") {
          // Blanks and '#' are text here; only the escapes are read.
          std::string exact = afterWords(raw, 3);
          if (!unescapeText(exact, e.text))
            return fail("text has a '\\' that is not \\\\, \\n, \\r or \\t");
          // line was cut at the first comment '#', which may be part of this text, so messages get
          // the uncut line.
          e.source = lead;
        } else {
          // rest[3] keeps the blanks between words, but a comment and trailing blanks are gone.
          // With no text given the field receives an empty string.
          e.text = words.size() > 3 ? rest[3] : std::string();
        }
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
      // The key name is taken as it stands; only the state is checked here.
      case ReplayVerb::kKey:
        e.text = words[2];
        if (words[3] != "down" && words[3] != "up")
          return fail("key state '" + words[3] + "' is not 'down' or 'up'");
        e.down = words[3] == "down";
        break;
      case ReplayVerb::kStick:
        e.text = words[2];
        if (e.text != "Horizontal" && e.text != "Vertical")
          return fail("stick axis '" + e.text + "' is not 'Horizontal' or 'Vertical'");
        if (!parseFiniteFloat(words[3], e.value) || e.value < -1 || e.value > 1)
          return fail("stick position '" + words[3] + "' is not a number from -1 to 1");
        break;
      case ReplayVerb::kBackground:
      case ReplayVerb::kForeground:
        break;
      case ReplayVerb::kDump:
      case ReplayVerb::kScreenshot:
        e.text = words[2];
        if (!isContainedRelativePath(e.text))
          return fail("file '" + e.text + "' must be a relative path inside the script's folder");
        // The length test comes first, so size() - 4 cannot wrap on a short name, and ".png" alone
        // is refused. The ending must be lower case.
        if (e.verb == ReplayVerb::kScreenshot &&
            (e.text.size() <= 4 || e.text.compare(e.text.size() - 4, 4, ".png") != 0))
          return fail("screenshot file '" + e.text + "' does not end in .png");
        break;
      case ReplayVerb::kClock: {
        // At most 10^9 s (some 31 years) a line: any wait, and far from overflow.
        std::string n = words[2];
        // The sign is taken off before the digits are read: "-30" gives back = true, v = 30 and
        // seconds = -30. Without a sign the clock moves forward, as with '+'.
        bool back = !n.empty() && n[0] == '-';
        if (!n.empty() && (n[0] == '+' || n[0] == '-')) n.erase(0, 1);
        uint64_t v = 0;
        if (!countdown::parseTicks(n, v) || v > 1000000000)
          return fail("'" + words[2] + "' is not a whole number of seconds (at most 1000000000)");
        e.seconds = back ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
        break;
      }
      case ReplayVerb::kService: {
        e.object = words[2];
        e.text = words[3];
        std::string why;
        // The setting is checked while parsing, so a wrong name or value stops the script before
        // its run begins.
        if (!eng::PlatformServices::checkSetting(e.object, e.text, why)) return fail(why);
        break;
      }
      case ReplayVerb::kAd:
        e.text = words[2];
        if (!eng::PlatformServices::isAdAction(e.text))
          return fail("ad action '" + e.text + "' is not complete, skip, close or click");
        break;
    }
    lastFrame = e.frame;
    out.events.push_back(std::move(e));
  }
  return true;
}

}  // namespace kites::app
