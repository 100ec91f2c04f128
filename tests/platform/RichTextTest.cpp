// Rich-label markup as styled runs, agreeing with what the model says a reader sees.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/RichText.h"
#include "platform/ui/Widgets.h"

using namespace eng;

TEST(RichText, RunsCarryTheirStyle) {
  auto runs = parseRichText("a<b>b<i>c</i></b><color=#ff0000>d</color><size=40>e</size>");
  // Fatal on failure, because the checks below index into the runs.
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].text, "a");
  EXPECT_FALSE(runs[0].bold);
  EXPECT_TRUE(runs[1].bold);
  EXPECT_FALSE(runs[1].italic);
  // The inner tag adds to the outer style, so "c" is bold as well as italic.
  EXPECT_TRUE(runs[2].bold && runs[2].italic);
  EXPECT_TRUE(runs[3].hasColor);
  EXPECT_FLOAT_EQ(runs[3].color.r, 1);
  EXPECT_FLOAT_EQ(runs[3].color.g, 0);
  EXPECT_FLOAT_EQ(runs[4].size, 40);
  EXPECT_FALSE(runs[4].hasColor);

  auto nested = parseRichText("<color=#00ff0080>x<color=red>y</color>z</color>");
  ASSERT_EQ(nested.size(), 3u);
  // The last two of the eight hex digits are alpha: 80 in hex is 128.
  EXPECT_FLOAT_EQ(nested[0].color.a, 128 / 255.0f);
  EXPECT_FLOAT_EQ(nested[1].color.r, 1);
  EXPECT_FLOAT_EQ(nested[2].color.g, 1) << "the outer colour comes back";
}

TEST(RichText, ShowsWhatTheModelSaysAReaderSees) {
  // Mixes valid markup with bad values, unknown or unfinished tags and escapes, where the parser
  // and the label could most easily disagree.
  const char* texts[] = {
      "plain",
      "<b>bold</b> and <i>slanted</i>",
      "&lt;b&gt; stays text &amp; so does this",
      "<color=#zzzzzz>bad colour</color>",
      "<size=huge>bad size</size>",
      "<unknown>tag",
      "unclosed <b",
      "a < b",
      "<b><b>twice</b> still bold</b>",
      "&amp;lt; is not an escape",
      "line\nbreak",
  };
  for (const char* t : texts) {
    RichLabel label;
    label.text = t;
    std::string shown;
    // Joining the runs drops the styling and leaves just the characters a reader would see.
    for (const TextRun& r : parseRichText(t)) shown += r.text;
    EXPECT_EQ(shown, label.visibleText()) << t;
  }
  // The first closing tag ends only the inner bold, so "y" is still bold and merges with "x" into
  // one run; "z" starts a plain one.
  auto twice = parseRichText("<b><b>x</b>y</b>z");
  ASSERT_EQ(twice.size(), 2u);
  EXPECT_EQ(twice[0].text, "xy");
  EXPECT_TRUE(twice[0].bold);
  EXPECT_FALSE(twice[1].bold);
}

TEST(RichText, PlayerTextNeverBecomesMarkup) {
  RichLabel label;
  label.setPlainText("<color=#ff0000>Ali & Sara</color>");
  // Parses the stored markup, not the original string, so getting the input back as one uncoloured
  // run shows that its brackets and ampersand were taken as text.
  auto runs = parseRichText(label.text);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "<color=#ff0000>Ali & Sara</color>");
  EXPECT_FALSE(runs[0].hasColor);
}
