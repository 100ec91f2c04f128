#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Utf8.h"

using namespace eng;

// Every reader of text takes its characters from this decoder, so a byte it lets
// through reaches labels, names and the dump alike.
TEST(Utf8, DecodesValidSequencesAndRefusesTheRest) {
  struct Case {
    std::string bytes;
    uint32_t codePoint;
    size_t length;  // 0 = refused
  };
  const std::vector<Case> cases = {
      {"A", 'A', 1},
      {"\xc3\xa9", 0xe9, 2},
      {"\xe2\x82\xac", 0x20ac, 3},
      {"\xf0\x9f\x98\x80", 0x1f600, 4},
      {"\xf4\x8f\xbf\xbf", 0x10ffff, 4},
      {"\x80", 0, 0},              // a continuation byte on its own
      {"\xc3", 0, 0},              // cut off
      {"\xc3(", 0, 0},             // the second byte is not a continuation
      {"\xc0\xaf", 0, 0},          // overlong '/'
      {"\xe0\x80\xaf", 0, 0},      // overlong in three bytes
      {"\xf0\x80\x80\xaf", 0, 0},  // overlong in four
      {"\xed\xa0\x80", 0, 0},      // a surrogate
      {"\xf4\x90\x80\x80", 0, 0},  // past U+10FFFF
      {"\xff", 0, 0},
  };
  for (const Case& c : cases) {
    Utf8Char got = decodeUtf8(c.bytes, 0);
    EXPECT_EQ(got.length, c.length) << c.bytes;
    if (c.length) {
      EXPECT_EQ(got.codePoint, c.codePoint) << c.bytes;
    }
  }
  // Counting and cutting go by whole characters.
  const std::string text = "a\xc3\xa9\xe2\x82\xac!";
  EXPECT_EQ(utf8Length(text), 4u);
  EXPECT_EQ(utf8Prefix(text, 0), 0u);
  EXPECT_EQ(utf8Prefix(text, 2), 3u);
  EXPECT_EQ(utf8Prefix(text, 3), 6u);
  EXPECT_EQ(utf8Prefix(text, 9), text.size());
}
