#pragma once
// UTF-8 read in one place: the text widgets, the player's name, the interface's text
// fields and the JSON dump all take their characters from here.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

struct Utf8Char {
  uint32_t codePoint = 0;
  // Bytes; 0 when s[i] starts no valid sequence: a stray or cut-off byte, an overlong
  // form, a surrogate or a value past U+10FFFF.
  size_t length = 0;
};
Utf8Char decodeUtf8(std::string_view s, size_t i);

// Whole valid characters only, control characters left out, at most maxCodePoints of
// them (0 = no limit).
std::string sanitizeUtf8(const std::string& s, size_t maxCodePoints = 0);
// Characters in valid UTF-8.
size_t utf8Length(std::string_view s);
// Bytes that the first `count` characters of valid UTF-8 take.
size_t utf8Prefix(std::string_view s, size_t count);

}  // namespace eng
