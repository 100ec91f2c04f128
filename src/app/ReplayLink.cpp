/*
 * Turns a replay script into a short text and back. Going out, the script becomes bytes, an
 * adaptive range coder squeezes them, a length goes in front and a checksum behind, and the whole
 * is spelled in letters after the prefix. Coming back, the steps are undone in reverse, each with
 * its own check, and end in script text for parseReplayScript. Nothing in the bytes names its
 * fields, so Writer and Reader calls must match in order, and squeeze and unsqueeze must adapt
 * their odds alike. Changing one side alone breaks reading; changing both breaks links already
 * made.
 */
#include "app/ReplayLink.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace kites::app {

namespace {

using Bytes = std::vector<uint8_t>;

// ---- bytes of the script ----

// Each verb's byte; a new verb takes the next number, never an old one.
const ReplayVerb kVerbOrder[] = {
    ReplayVerb::kClick,      ReplayVerb::kPress, ReplayVerb::kRelease, ReplayVerb::kType,
    ReplayVerb::kSelect,     ReplayVerb::kSlide, ReplayVerb::kKey,     ReplayVerb::kBackground,
    ReplayVerb::kForeground, ReplayVerb::kClock, ReplayVerb::kStick,   ReplayVerb::kService,
    ReplayVerb::kAd,
};

// The first script byte. An optional field follows only if its bit is set, in the order
// scriptBytes writes them rather than bit order: the UTC offset comes straight after the clock.
// kOffline has no field; the bit is the whole value.
enum StartBits : uint8_t {
  kHasSeed = 1,
  kHasClock = 2,
  kHasScene = 4,
  kHasFrames = 8,
  kOffline = 16,
  kHasUtcOffset = 32,
};

// One Writer must write the whole script, because names_ numbers names in order of first use and
// Reader rebuilds the same list.
class Writer {
 public:
  Bytes bytes;

  void u8(uint8_t v) { bytes.push_back(v); }
  // Seven bits a byte, lowest first, with the high bit set on all but the last: 300 goes out as AC
  // 02.
  void varint(uint64_t v) {
    while (v >= 0x80) {
      bytes.push_back(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    bytes.push_back(static_cast<uint8_t>(v));
  }
  // The sign moves to the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
  // become 0, 1, 2, 3. Shifting as unsigned keeps the lowest int64_t from overflowing.
  void signedVarint(int64_t v) {
    varint(v < 0 ? ~(static_cast<uint64_t>(v) << 1) : static_cast<uint64_t>(v) << 1);
  }
  void text(const std::string& s) {
    varint(s.size());
    bytes.insert(bytes.end(), s.begin(), s.end());
  }
  // The float's own bits, low byte first on any machine.
  void real(float f) {
    uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(b >> (8 * i)));
  }
  // A name said before is its number in the list of names; a new one is the next
  // number followed by its text.
  void name(const std::string& s) {
    // With an empty list, "A" goes out as 0, its length 1 and the letter; the next "A" is the
    // single byte 0.
    for (size_t i = 0; i < names_.size(); ++i)
      if (names_[i] == s) return varint(i);
    varint(names_.size());
    names_.push_back(s);
    text(s);
  }

 private:
  std::vector<std::string> names_;
};

// Failure sticks: the first bad read moves to the end, so later reads fail as well and give zero
// or empty. Callers can therefore read several fields and test ok() once. The bytes are held by
// reference and must outlive the Reader.
class Reader {
 public:
  explicit Reader(const Bytes& b) : b_(b) {}
  bool ok() const { return ok_; }
  bool atEnd() const { return pos_ == b_.size(); }

  uint8_t u8() {
    if (pos_ >= b_.size()) return fail();
    return b_[pos_++];
  }
  // Ten bytes are enough for 64 bits; if the tenth still says more follow, the read fails.
  uint64_t varint() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      uint8_t c = u8();
      v |= static_cast<uint64_t>(c & 0x7f) << shift;
      if (!(c & 0x80)) return v;
    }
    return fail();
  }
  int64_t signedVarint() {
    uint64_t v = varint();
    // 3 has its low bit set, so it is ~1, which is -2.
    return (v & 1) ? ~static_cast<int64_t>(v >> 1) : static_cast<int64_t>(v >> 1);
  }
  std::string text() {
    uint64_t n = varint();
    // The length is compared with the bytes left, not added to pos_, so a huge n cannot wrap
    // around; pos_ never passes the size.
    if (!ok_ || n > b_.size() - pos_) return fail(), std::string();
    std::string s(b_.begin() + static_cast<std::ptrdiff_t>(pos_),
                  b_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
    pos_ += n;
    return s;
  }
  float real() {
    uint32_t b = 0;
    for (int i = 0; i < 4; ++i) b |= static_cast<uint32_t>(u8()) << (8 * i);
    float f = 0;
    std::memcpy(&f, &b, sizeof f);
    return f;
  }
  // A word of a script line: no blank, no control character, not empty.
  std::string name() {
    uint64_t i = varint();
    // A failed varint gives 0, which would otherwise pick the first name in the list.
    if (!ok_) return {};
    if (i < names_.size()) return names_[i];
    // Only the next free number may bring in a new name; a higher one would leave a gap Writer
    // never makes.
    if (i != names_.size()) return fail(), std::string();
    std::string s = text();
    if (!isWord(s)) return fail(), std::string();
    names_.push_back(s);
    return s;
  }
  // A stored key: a word without '='.
  std::string key() {
    std::string s = text();
    // scriptFromBytes joins key and value with '=', so another one inside the key would blur where
    // the value starts.
    if (!isWord(s) || s.find('=') != std::string::npos) return fail(), std::string();
    return s;
  }
  // One word of a script line, as the script reader reads it back: no blank or line end
  // in it (no other line can slip in), and no '#' that would start a comment.
  static bool isWord(const std::string& s) {
    if (s.empty() || s[0] == '#') return false;
    for (char c : s)
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0') return false;
    return true;
  }

 private:
  // Returns 0 so that the number readers can hand it straight back.
  uint8_t fail() {
    ok_ = false;
    pos_ = b_.size();
    return 0;
  }
  const Bytes& b_;
  size_t pos_ = 0;
  bool ok_ = true;
  std::vector<std::string> names_;
};

// Writes the start fields, the counted store values, then events up to the end of the bytes.
// scriptFromBytes must read in this same order.
Bytes scriptBytes(const ReplayScript& s) {
  Writer w;
  const ReplayStart& st = s.start;
  uint8_t bits = (st.seed ? kHasSeed : 0) | (st.clock ? kHasClock : 0) |
                 (st.scene ? kHasScene : 0) | (st.frames ? kHasFrames : 0) |
                 (st.offline ? kOffline : 0) | (st.utcOffset ? kHasUtcOffset : 0);
  w.u8(bits);
  if (st.seed) w.varint(*st.seed);
  if (st.clock) w.varint(*st.clock);
  if (st.utcOffset) w.signedVarint(*st.utcOffset);
  if (st.scene) w.varint(static_cast<uint64_t>(*st.scene));
  if (st.frames) w.varint(static_cast<uint64_t>(*st.frames));
  w.varint(st.store.size());
  for (const ReplayStoreValue& v : st.store) {
    w.text(v.key);
    w.u8(v.isString ? 1 : 0);
    if (v.isString) {
      w.text(v.text);
    } else {
      w.signedVarint(v.intValue);
    }
  }
  int64_t last = 0;
  for (const ReplayEvent& e : s.events) {
    // Skipped before `last` moves, so the next gap counts from the last event kept: a click at 10,
    // a dump at 20 and a click at 35 give gaps of 10 and 25.
    if (e.verb == ReplayVerb::kDump || e.verb == ReplayVerb::kScreenshot) continue;
    // The search relies on each verb that gets here being in kVerbOrder; a new verb needs an entry
    // there or a skip above.
    uint8_t verb = 0;
    while (kVerbOrder[verb] != e.verb) ++verb;
    // Gaps keep frames short: events at 100, 100 and 160 go out as 100, 0 and 60, a byte each.
    w.varint(static_cast<uint64_t>(e.frame - last));
    last = e.frame;
    w.u8(verb);
    switch (e.verb) {
      case ReplayVerb::kClick:
      case ReplayVerb::kPress:
      case ReplayVerb::kRelease:
        w.name(e.object);
        break;
      case ReplayVerb::kType:
        w.name(e.object);
        w.text(e.text);
        break;
      case ReplayVerb::kSelect:
        w.name(e.object);
        w.varint(static_cast<uint64_t>(e.index));
        break;
      case ReplayVerb::kSlide:
        w.name(e.object);
        w.real(e.value);
        break;
      case ReplayVerb::kKey:
        // Key, axis, service and ad names share one numbering with the object names.
        w.name(e.text);
        w.u8(e.down ? 1 : 0);
        break;
      case ReplayVerb::kStick:
        w.name(e.text);
        w.real(e.value);
        break;
      case ReplayVerb::kClock:
        w.signedVarint(e.seconds);
        break;
      case ReplayVerb::kService:
        w.name(e.object);
        w.name(e.text);
        break;
      case ReplayVerb::kAd:
        w.name(e.text);
        break;
      // Background and foreground carry no fields.
      default:
        break;
    }
  }
  return w.bytes;
}

// Back from bytes into a script's text; the text is then read as any script is, so a
// link is held to every rule a file is.
bool scriptFromBytes(const Bytes& b, std::string& out, size_t* values = nullptr,
                     size_t* events = nullptr) {
  Reader r(b);
  out.clear();
  size_t eventCount = 0;
  const uint8_t bits = r.u8();
  // Neither number is in the bytes: the text takes on the format and build of the program reading
  // it.
  out += "@format " + std::to_string(kReplayFormat) + "\n@build " + kGameBuild + "\n";
  if (bits & kHasSeed) out += "@seed " + std::to_string(r.varint()) + "\n";
  if (bits & kHasClock) out += "@clock " + std::to_string(r.varint()) + "\n";
  if (bits & kHasUtcOffset) out += "@utc-offset " + std::to_string(r.signedVarint()) + "\n";
  if (bits & kHasScene) out += "@scene " + std::to_string(r.varint()) + "\n";
  if (bits & kHasFrames) out += "@frames " + std::to_string(r.varint()) + "\n";
  if (bits & kOffline) out += "@offline\n";
  out += "@fresh-store\n";
  const uint64_t valueCount = r.varint();
  if (values) *values = static_cast<size_t>(valueCount);
  // Testing ok() ends the loop at the first failed read, however large the claimed count.
  for (uint64_t i = 0; i < valueCount && r.ok(); ++i) {
    std::string key = r.key();
    if (r.u8() == 1) {
      out += "@set-string " + key + "=" + escapeScriptText(r.text()) + "\n";
    } else {
      out += "@set " + key + "=" + std::to_string(r.signedVarint()) + "\n";
    }
  }
  auto real = [&r] {
    char buf[32];
    // Nine significant digits bring any finite float back exactly.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(r.real()));
    return std::string(buf);
  };
  int64_t frame = 0;
  while (r.ok() && !r.atEnd()) {
    frame += static_cast<int64_t>(r.varint());
    const uint8_t verb = r.u8();
    if (!r.ok() || verb >= std::size(kVerbOrder)) return false;
    std::string line = std::to_string(frame) + " ";
    switch (kVerbOrder[verb]) {
      case ReplayVerb::kClick:
        line += "click " + r.name();
        break;
      case ReplayVerb::kPress:
        line += "press " + r.name();
        break;
      case ReplayVerb::kRelease:
        line += "release " + r.name();
        break;
      case ReplayVerb::kType: {
        // Read in a statement of its own, since C++ does not fix which operand of + is evaluated
        // first and the name must leave the bytes before the text. The other verbs with two fields
        // do the same.
        std::string obj = r.name();
        line += "type-exact " + obj + " " + escapeScriptText(r.text());
        break;
      }
      case ReplayVerb::kSelect: {
        std::string obj = r.name();
        line += "select " + obj + " " + std::to_string(r.varint());
        break;
      }
      case ReplayVerb::kSlide: {
        std::string obj = r.name();
        line += "slide " + obj + " " + real();
        break;
      }
      case ReplayVerb::kKey: {
        std::string key = r.name();
        line += "key " + key + (r.u8() ? " down" : " up");
        break;
      }
      case ReplayVerb::kStick: {
        std::string axis = r.name();
        line += "stick " + axis + " " + real();
        break;
      }
      case ReplayVerb::kClock: {
        int64_t s = r.signedVarint();
        // to_string writes the minus itself, so only the plus is added: 5 becomes "+5", -5 stays
        // "-5".
        line += "clock " + std::string(s >= 0 ? "+" : "") + std::to_string(s);
        break;
      }
      case ReplayVerb::kService: {
        std::string name = r.name();
        line += "service " + name + " " + r.name();
        break;
      }
      case ReplayVerb::kAd:
        line += "ad " + r.name();
        break;
      case ReplayVerb::kBackground:
        line += "background";
        break;
      case ReplayVerb::kForeground:
        line += "foreground";
        break;
      default:
        return false;
    }
    out += line + "\n";
    ++eventCount;
  }
  if (events) *events = eventCount;
  // An event cut short has already added a line made of zeros or blanks; this result is what
  // rejects it.
  return r.ok();
}

// ---- the coder: a binary range coder whose bit odds follow the previous byte ----

constexpr int kProbBits = 11;
// Odds are the chance of a 0 bit in 2048ths, starting at 1024, an even chance.
constexpr uint32_t kProbOne = 1u << kProbBits;
constexpr int kAdapt = 4;  // a bit's odds move a sixteenth of the way each time
constexpr uint32_t kTop = 1u << 24;

// `node` starts at 1 and takes in each bit from the right, so its leading 1 tells how many bits
// are known and each beginning of a byte has its own slot, 1 to 255.
struct Model {
  // Per previous byte, the odds of each bit given the bits of this byte so far.
  std::vector<uint16_t> odds = std::vector<uint16_t>(256 * 256, kProbOne / 2);
  uint16_t& at(uint8_t previous, uint32_t node) { return odds[previous * 256u + node]; }
};

// Each bit narrows the interval that starts at `low` and is `range` wide. Bit 32 of `low` is a
// carry into bytes already shifted out, so the latest of these are held back in `cache` and
// `cacheSize`.
Bytes squeeze(const Bytes& in) {
  Bytes out;
  Model m;
  uint64_t low = 0;
  uint32_t range = 0xFFFFFFFFu;
  uint8_t cache = 0;
  uint64_t cacheSize = 1;
  // Moves the top byte out of `low`. An FF could still be turned over by a later carry, so it is
  // only counted. Once settled, the held byte and the counted FFs go out with the carry added: 41
  // FF FF with a carry becomes 42 00 00.
  auto shiftLow = [&] {
    if (static_cast<uint32_t>(low) < 0xFF000000u || (low >> 32) != 0) {
      uint8_t carry = static_cast<uint8_t>(low >> 32);
      uint8_t temp = cache;
      do {
        out.push_back(static_cast<uint8_t>(temp + carry));
        temp = 0xFF;
      } while (--cacheSize != 0);
      cache = static_cast<uint8_t>(low >> 24);
    }
    ++cacheSize;
    low = (low & 0x00FFFFFFu) << 8;
  };
  uint8_t previous = 0;
  for (uint8_t byte : in) {
    uint32_t node = 1;
    for (int i = 7; i >= 0; --i) {
      const uint32_t bit = (byte >> i) & 1;
      uint16_t& p = m.at(previous, node);
      // Shifting before multiplying keeps the product within 32 bits. At the start this is 1FFFFF
      // * 1024 = 7FFFFC00, about half the range.
      const uint32_t bound = (range >> kProbBits) * p;
      if (bit == 0) {
        range = bound;
        // From 1024 a 0 bit moves the odds to 1088 and a 1 bit to 960. The rounded-down step stops
        // them at 2033 and 15, so neither bit ever gets an empty share.
        p = static_cast<uint16_t>(p + ((kProbOne - p) >> kAdapt));
      } else {
        low += bound;
        range -= bound;
        p = static_cast<uint16_t>(p - (p >> kAdapt));
      }
      while (range < kTop) {
        range <<= 8;
        shiftLow();
      }
      node = (node << 1) | bit;
    }
    previous = byte;
  }
  // Pushes out the held byte and the four bytes of `low`, matching the five bytes unsqueeze takes
  // before its first bit.
  for (int i = 0; i < 5; ++i) shiftLow();
  return out;
}

// The stream has no end mark, so `count` must be the exact size before squeezing. `code` is the
// stream's value measured from the bottom of the current interval, which is why a 1 bit subtracts
// `bound`.
bool unsqueeze(const Bytes& in, size_t count, Bytes& out) {
  out.clear();
  // squeeze writes at least five bytes, and the first is 0 because no carry can reach it.
  if (in.size() < 5 || in[0] != 0) return false;
  Model m;
  size_t pos = 1;
  uint32_t code = 0, range = 0xFFFFFFFFu;
  for (int i = 0; i < 4; ++i) code = (code << 8) | in[pos++];
  uint8_t previous = 0;
  for (size_t n = 0; n < count; ++n) {
    uint32_t node = 1;
    for (int i = 0; i < 8; ++i) {
      uint16_t& p = m.at(previous, node);
      const uint32_t bound = (range >> kProbBits) * p;
      uint32_t bit = 0;
      if (code < bound) {
        range = bound;
        p = static_cast<uint16_t>(p + ((kProbOne - p) >> kAdapt));
      } else {
        code -= bound;
        range -= bound;
        p = static_cast<uint16_t>(p - (p >> kAdapt));
        bit = 1;
      }
      while (range < kTop) {
        range <<= 8;
        if (pos >= in.size()) return false;  // cut short
        code = (code << 8) | in[pos++];
      }
      node = (node << 1) | bit;
    }
    // After eight bits `node` is 256 plus the byte, and the cast drops the 256: 141 hex gives 41.
    out.push_back(static_cast<uint8_t>(node));
    previous = static_cast<uint8_t>(node);
  }
  // One byte is read for each one squeeze shifted out, so bytes left over mean a wrong count or a
  // foreign stream.
  return pos == in.size();
}

// ---- the checksum and the letters ----

uint32_t crc32(const Bytes& b, size_t n) {
  // The common reflected CRC-32, bit by bit; 0 - (c & 1) is all ones or zero and so picks the
  // polynomial without a branch.
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= b[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Three bytes make four letters. A shorter tail is filled with zero bits and gets no '=' padding:
// the byte FF becomes "_w".
std::string toLetters(const Bytes& b) {
  std::string out;
  uint32_t acc = 0;
  int bits = 0;
  for (uint8_t v : b) {
    acc = (acc << 8) | v;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out += kLetters[(acc >> bits) & 63];
    }
  }
  if (bits > 0) out += kLetters[(acc << (6 - bits)) & 63];
  return out;
}

// Only the one spelling toLetters gives is read: left-over bits must be zero, so no two
// texts stand for the same bytes and a change to the last letter is caught too.
bool fromLetters(const std::string& s, Bytes& out) {
  out.clear();
  uint32_t acc = 0;
  int bits = 0;
  for (char c : s) {
    const char* at = std::strchr(kLetters, c);
    // strchr also finds the closing NUL of kLetters, so a NUL in the text needs its own test.
    if (c == '\0' || !at) return false;
    acc = (acc << 6) | static_cast<uint32_t>(at - kLetters);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>(acc >> bits));
    }
  }
  // Six or more bits left over mean a last letter that completed no byte, as with "A" alone. "_w"
  // reads as FF, while "_x" leaves a set bit and is refused.
  return bits < 6 && (acc & ((1u << bits) - 1)) == 0;
}

std::string compactPart(const std::string& link) {
  const size_t hash = link.find('#');
  std::string s = hash == std::string::npos ? link : link.substr(hash + 1);
  // Pasted text comes with blanks or a line end around it.
  const size_t b = s.find_first_not_of(" \t\r\n");
  const size_t e = s.find_last_not_of(" \t\r\n");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Longer than any match a link is made for; a bigger claim is a damaged link.
constexpr uint64_t kMaxScriptBytes = 1u << 22;

}  // namespace

// Going by way of the bytes makes the file hold just what a link would play.
std::string replayScriptText(const ReplayScript& script) {
  std::string text;
  scriptFromBytes(scriptBytes(script), text);
  return text;
}

// The body is the raw length, the squeezed bytes and four checksum bytes, low byte first.
std::string replayLinkText(const ReplayScript& script) {
  const Bytes raw = scriptBytes(script);
  Writer w;
  w.varint(raw.size());
  Bytes body = w.bytes;
  const Bytes squeezed = squeeze(raw);
  body.insert(body.end(), squeezed.begin(), squeezed.end());
  // The checksum covers the prefix too: a link of another form is no link of this one.
  Bytes summed(kReplayLinkPrefix, kReplayLinkPrefix + std::strlen(kReplayLinkPrefix));
  summed.insert(summed.end(), body.begin(), body.end());
  const uint32_t sum = crc32(summed, summed.size());
  for (int i = 0; i < 4; ++i) body.push_back(static_cast<uint8_t>(sum >> (8 * i)));
  return kReplayLinkPrefix + toLetters(body);
}

#ifndef KITES_GAME_ADDRESS
#define KITES_GAME_ADDRESS ""
#endif
const char* gameAddress() { return KITES_GAME_ADDRESS; }

std::string replayLink(const ReplayScript& script) {
  const std::string address = gameAddress();
  return address.empty() ? replayLinkText(script) : address + "#" + replayLinkText(script);
}

// Only the prefix is tested, so a damaged link passes here and gets its message from
// readReplayLink.
bool looksLikeReplayLink(const std::string& s) {
  return compactPart(s).rfind(kReplayLinkPrefix, 0) == 0;
}

bool readReplayLink(const std::string& link, const std::string& name, ReplayScript& out,
                    std::string& error) {
  const std::string compact = compactPart(link);
  const size_t prefix = std::strlen(kReplayLinkPrefix);
  if (compact.rfind(kReplayLinkPrefix, 0) != 0) {
    error = name + ": not a replay link (it should start with " + kReplayLinkPrefix + ")";
    return false;
  }
  const std::string damaged =
      name +
      ": the replay link is damaged (changed or cut short somewhere); ask for the link again";
  Bytes body;
  // Four checksum bytes and at least one length byte; the end() - 4 below needs them.
  if (!fromLetters(compact.substr(prefix), body) || body.size() < 5) {
    error = damaged;
    return false;
  }
  Bytes summed(kReplayLinkPrefix, kReplayLinkPrefix + prefix);
  summed.insert(summed.end(), body.begin(), body.end() - 4);
  uint32_t sum = 0;
  for (int i = 0; i < 4; ++i) sum |= static_cast<uint32_t>(body[body.size() - 4 + i]) << (8 * i);
  if (crc32(summed, summed.size()) != sum) {
    error = damaged;
    return false;
  }
  body.resize(body.size() - 4);
  Reader r(body);
  const uint64_t count = r.varint();
  Bytes squeezed;
  if (r.ok()) {
    size_t head = 0;
    // Counts the length's bytes after the first, given the shortest form Writer uses: 300 gives 1,
    // so two bytes are skipped.
    for (uint64_t v = count; v >= 0x80; v >>= 7) ++head;
    squeezed.assign(body.begin() + static_cast<std::ptrdiff_t>(head + 1), body.end());
  }
  Bytes raw;
  std::string text;
  size_t values = 0, events = 0;
  // The size limit is tested before unsqueeze, whose output grows to `count` bytes.
  if (!r.ok() || count > kMaxScriptBytes || !unsqueeze(squeezed, count, raw) ||
      !scriptFromBytes(raw, text, &values, &events)) {
    error = damaged;
    return false;
  }
  if (!parseReplayScript(text, name, out, error)) return false;
  // Each value and event is one line: a link that reads as more or fewer is no link of ours.
  if (out.start.store.size() != values || out.events.size() != events) {
    error = damaged;
    return false;
  }
  return true;
}

}  // namespace kites::app
