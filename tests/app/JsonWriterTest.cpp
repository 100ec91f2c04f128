/*
 * Feeds values to JsonWriter and reads its text back with a separate strict parser, so that an
 * escaping or punctuation mistake shows up as a parse error or a changed value. Each test follows
 * one path: open a container, write keys and values in order, close it, parse text() and compare.
 * A few checks look at the raw text instead, where the layout or the shortness of a number matters
 * and a parser would not notice.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "app/JsonWriter.h"
#include "support/MiniJson.h"

using kites::app::JsonWriter;

TEST(JsonWriter, StringsReadBackExactlyThroughAStrictReader) {
  const std::string cases[] = {
      "",
      "plain",
      "quote \" backslash \\ slash /",
      "new\nline\ttab\rreturn\bback\fform",
      std::string("nul \0 bell \x07 esc \x1b unit \x1f del \x7f", 32),
      "Ümlaut é ✓ 風箏 🪁",   // two-, three- and four-byte characters pass through
      "\xE2\x80\xA8 line separator",  // valid JSON as it is
      "<b>not markup</b> &amp;",
  };
  for (const std::string& s : cases) {
    JsonWriter w;
    w.beginObject();
    // The same string serves as key and value, so both paths through the escaping are checked.
    w.key(s);
    w.string(s);
    w.endObject();
    std::string err;
    auto v = testjson::parse(w.text(), &err);
    ASSERT_TRUE(v) << err << "\n" << w.text();
    ASSERT_EQ(v->keys.size(), 1u);
    EXPECT_EQ(v->keys[0], s);
    EXPECT_EQ(v->values[0].s, s);
  }
}

TEST(JsonWriter, InvalidUtf8BecomesReplacementCharacters) {
  const std::string cases[] = {
      "bad \xff byte",
      "cut \xE2\x9C",
      "overlong \xC0\xAF",
      "surrogate \xED\xA0\x80",
      "too high \xF5\x80\x80\x80",
      "lone continuation \x80",
  };
  for (const std::string& s : cases) {
    JsonWriter w;
    w.beginArray();
    w.string(s);
    w.endArray();
    std::string err;
    auto v = testjson::parse(w.text(), &err);
    ASSERT_TRUE(v) << err << " for " << w.text();
    // These three bytes are U+FFFD in UTF-8. One is enough; how many replace a bad sequence is
    // left open.
    EXPECT_NE(v->items[0].s.find("\xEF\xBF\xBD"), std::string::npos) << w.text();
  }
}

TEST(JsonWriter, NumbersAreShortFiniteAndReadBack) {
  JsonWriter w;
  w.beginArray();
  w.number(0.1f);
  w.number(0.25f);
  w.number(-3.0f);
  w.number(1e20f);
  w.number(0.1);
  w.integer(std::numeric_limits<int64_t>::min());
  w.number(std::numeric_limits<float>::quiet_NaN());
  w.number(std::numeric_limits<double>::infinity());
  w.number(-std::numeric_limits<float>::infinity());
  w.endArray();
  std::string err;
  auto v = testjson::parse(w.text(), &err);
  ASSERT_TRUE(v) << err << "\n" << w.text();
  EXPECT_NE(w.text().find("0.1,"), std::string::npos) << w.text();  // not 0.100000001
  // Written as a float, 0.1f appears as 0.1, which is not the same double as 0.1f widened, so it
  // is narrowed before comparing. 0.25 and -3 are exact in binary and need no cast.
  EXPECT_EQ(static_cast<float>((*v)[0].n), 0.1f);
  EXPECT_EQ((*v)[1].n, 0.25);
  EXPECT_EQ((*v)[2].n, -3.0);
  EXPECT_EQ(static_cast<float>((*v)[3].n), 1e20f);
  EXPECT_EQ((*v)[4].n, 0.1);
  // The minimum is -2^63, a power of two, so a double holds it exactly.
  EXPECT_EQ((*v)[5].n, static_cast<double>(std::numeric_limits<int64_t>::min()));
  // JSON has no spelling for NaN or infinity; all three become null.
  for (size_t i = 6; i < 9; ++i) EXPECT_EQ((*v)[i].kind, testjson::Value::kNull) << i;
}

TEST(JsonWriter, NestedContainersAndOneLineParts) {
  JsonWriter w;
  w.beginObject();
  w.key("empty");
  w.beginArray();
  w.endArray();
  w.key("row");
  // The true puts the object on one line, and the containers inside it follow suit, as the last
  // check shows.
  w.beginObject(true);
  w.key("p");
  w.beginArray();
  w.number(1.5f);
  w.endArray();
  w.key("o");
  w.beginObject();
  w.endObject();
  w.endObject();
  w.key("t");
  w.boolean(true);
  w.key("n");
  w.null();
  w.endObject();
  auto v = testjson::parse(w.text());
  ASSERT_TRUE(v) << w.text();
  EXPECT_EQ((*v)["row"]["p"][0].n, 1.5);
  EXPECT_EQ((*v)["t"].b, true);
  EXPECT_NE(w.text().find("\"row\": {\"p\": [1.5], \"o\": {}}"), std::string::npos) << w.text();
}
