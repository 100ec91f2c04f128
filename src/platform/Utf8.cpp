/*
 * Decodes strictly, one character at a time; the sanitizer builds on that decoder, while the
 * length and prefix functions just count bytes that start a character.
 */
#include "platform/Utf8.h"

namespace eng {

namespace {
bool continuation(unsigned char b) { return (b & 0xc0) == 0x80; }
}  // namespace

// i must be below s.size(), as the first byte is read without a check.
Utf8Char decodeUtf8(std::string_view s, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  if (b < 0x80) return {b, 1};
  size_t n;
  uint32_t cp;
  // 0xc0 and 0xc1 could only begin overlong forms, so the range starts at 0xc2.
  if (b >= 0xc2 && b <= 0xdf) {
    n = 2;
    cp = b & 0x1f;
  } else if (b >= 0xe0 && b <= 0xef) {
    n = 3;
    cp = b & 0x0f;
  } else if (b >= 0xf0 && b <= 0xf4) {
    n = 4;
    cp = b & 0x07;
  } else {
    return {};
  }
  if (i + n > s.size()) return {};
  for (size_t k = 1; k < n; ++k) {
    if (!continuation(byte(i + k))) return {};
    // Each further byte adds six bits: e2 82 ac goes 0x2, 0x82, 0x20ac.
    cp = (cp << 6) | (byte(i + k) & 0x3f);
  }
  if ((n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10ffff ||
      (cp >= 0xd800 && cp <= 0xdfff))
    return {};
  return {cp, n};
}

std::string sanitizeUtf8(const std::string& s, size_t maxCodePoints) {
  std::string out;
  size_t count = 0;
  for (size_t i = 0; i < s.size();) {
    Utf8Char c = decodeUtf8(s, i);
    if (c.length == 0) {
      // Skipping a single byte lets decoding resume at the next valid lead byte.
      ++i;
      continue;
    }
    if (c.codePoint < 0x20 || c.codePoint == 0x7f) {  // no place in a label
      i += c.length;
      continue;
    }
    if (maxCodePoints && count == maxCodePoints) break;
    out.append(s, i, c.length);
    ++count;
    i += c.length;
  }
  return out;
}

size_t utf8Length(std::string_view s) {
  size_t n = 0;
  for (char c : s) n += !continuation(static_cast<unsigned char>(c));
  return n;
}

size_t utf8Prefix(std::string_view s, size_t count) {
  size_t seen = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (continuation(static_cast<unsigned char>(s[i]))) continue;
    // The next character's first byte ends the prefix: for c3 a9 61 and count 1 this returns 2.
    if (seen == count) return i;
    ++seen;
  }
  return s.size();
}

}  // namespace eng
