/*
 * Hands whole replay scripts to parseReplayScript as strings and checks the events, start settings
 * or error text that come back; no game runs here. Two tests parse good scripts and look events up
 * by position, so a line added in the middle of a script shifts the indexes checked after it. The
 * last test walks a table of bad scripts and wants a refusal that names the script and the line.
 * Each parse gets a fresh ReplayScript and error string, so nothing carries over between them.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/ReplayScript.h"
#include "platform/Device.h"

using kites::app::parseReplayScript;
using kites::app::ReplayScript;
using kites::app::ReplayVerb;

TEST(ReplayScript, ParsesEveryVerbWithCommentsBlankLinesAndCrlf) {
  // The script opens with a UTF-8 byte order mark and mixes CRLF with LF endings. Of its 21 lines,
  // the whole-line comment, the empty line and the one with only blanks and a tab give no event,
  // which leaves the 18 counted below.
  const std::string text =
      "\xEF\xBB\xBF# a whole-line comment\r\n"
      "\r\n"
      "0 click Canvas/Play      # trailing comment\r\n"
      "0 press Hold\n"
      "   \t\n"
      "2 release Hold\n"
      "2 type Name   Kite  C# fan   # the '#' inside a word stays\n"
      "2 type Name\n"
      "3 select Level 2\n"
      "3 slide Volume -0.5e1\n"
      "4 key space down\n"
      "4 key space up\n"
      "5 background\n"
      "6 foreground\n"
      "7 dump out/mid.json\n"
      "7 screenshot shot.png\n"
      "8 clock +3000\n"
      "8 clock -60\n"
      "8 clock 0\n"
      "9 service primary-ads no-fill\n"
      "9 ad skip\n";
  ReplayScript s;
  std::string err;
  ASSERT_TRUE(parseReplayScript(text, "good.txt", s, err)) << err;
  ASSERT_EQ(s.events.size(), 18u);
  EXPECT_EQ(s.file, "good.txt");

  auto& click = s.events[0];
  EXPECT_EQ(click.verb, ReplayVerb::kClick);
  EXPECT_EQ(click.frame, 0);
  EXPECT_EQ(click.line, 3);
  EXPECT_EQ(click.object, "Canvas/Play");
  EXPECT_EQ(s.events[1].verb, ReplayVerb::kPress);
  EXPECT_EQ(s.events[2].verb, ReplayVerb::kRelease);
  EXPECT_EQ(s.events[2].line, 6);
  EXPECT_EQ(s.events[3].text, "Kite  C# fan");  // inner spaces kept, ends trimmed
  EXPECT_EQ(s.events[4].text, "");              // no text: the field is emptied
  EXPECT_EQ(s.events[5].index, 2);
  // The exponent form is accepted: -0.5e1 is -0.5 times 10.
  EXPECT_FLOAT_EQ(s.events[6].value, -5.0f);
  EXPECT_EQ(s.events[7].text, "space");
  EXPECT_TRUE(s.events[7].down);
  EXPECT_FALSE(s.events[8].down);
  EXPECT_EQ(s.events[9].verb, ReplayVerb::kBackground);
  EXPECT_EQ(s.events[10].verb, ReplayVerb::kForeground);
  EXPECT_EQ(s.events[11].text, "out/mid.json");
  EXPECT_EQ(s.events[12].verb, ReplayVerb::kScreenshot);
  EXPECT_EQ(s.events[12].frame, 7);
  EXPECT_EQ(s.events[13].verb, ReplayVerb::kClock);
  EXPECT_EQ(s.events[13].seconds, 3000);
  // Clock moves are signed whole seconds; a plus sign is optional, and 0 is a valid move.
  EXPECT_EQ(s.events[14].seconds, -60);
  EXPECT_EQ(s.events[15].seconds, 0);
  EXPECT_EQ(s.events[16].verb, ReplayVerb::kService);
  // A service event keeps the setting's name in object and its value in text, while an ad event
  // has only its action, in text.
  EXPECT_EQ(s.events[16].object, "primary-ads");
  EXPECT_EQ(s.events[16].text, "no-fill");
  EXPECT_EQ(s.events[17].verb, ReplayVerb::kAd);
  EXPECT_EQ(s.events[17].text, "skip");
}

// A replay saved from the window: how the run started, then text typed exactly.
TEST(ReplayScript, StartLinesAndExactText) {
  // The '@' lines fill s.start and make no events, so only the three lines with a frame reach
  // s.events. Backslashes are doubled once more by C++: four in this literal are two in the script
  // and one after parsing.
  const std::string text =
      "# saved\n"
      "@seed 42\n"
      "  @clock 2026-12-24T09:30:00\n"
      "@scene 1\n"
      "@offline\n"
      "@fresh-store\n"
      "@frames 600\n"
      "@set Score=-5\n"
      "@set-string Note= a # b \\\\ c\\n \n"
      "3 type-exact Name  Ana #1 \\t\n"
      "4 type-exact Name\n"
      "5 stick Vertical -0.25\n";
  ReplayScript s;
  std::string err;
  ASSERT_TRUE(parseReplayScript(text, "saved.txt", s, err)) << err;
  EXPECT_EQ(s.start.seed, 42u);
  // The clock is optional, so it must be known to be set before the next check dereferences it.
  ASSERT_TRUE(s.start.clock);
  EXPECT_EQ(*s.start.clock, eng::localTicksOf(2026, 12, 24, 9, 30, 0));
  EXPECT_EQ(s.start.scene, 1);
  EXPECT_EQ(s.start.frames, 600);
  EXPECT_TRUE(s.start.offline);
  EXPECT_TRUE(s.start.freshStore);
  // Both kinds of @set line land in one list, in script order; isString tells which of the two
  // values an entry holds.
  ASSERT_EQ(s.start.store.size(), 2u);
  EXPECT_EQ(s.start.store[0].key, "Score");
  EXPECT_EQ(s.start.store[0].intValue, -5);
  EXPECT_TRUE(s.start.store[1].isString);
  EXPECT_EQ(s.start.store[1].text, " a # b \\ c\n ");  // blanks, '#' and escapes kept
  ASSERT_EQ(s.events.size(), 3u);
  EXPECT_EQ(s.events[2].verb, ReplayVerb::kStick);
  EXPECT_EQ(s.events[2].text, "Vertical");
  EXPECT_FLOAT_EQ(s.events[2].value, -0.25f);
  EXPECT_EQ(s.events[0].verb, ReplayVerb::kType);
  // Exactly one blank separates the name from the text: of the two after Name the second is kept,
  // '#' starts no comment, and the escape becomes a tab.
  EXPECT_EQ(s.events[0].text, " Ana #1 \t");
  EXPECT_EQ(s.events[1].text, "");
  // Escaping is the inverse of the parsing above: the value stored for Note turns back into the
  // very characters that follow "Note=" in the script.
  EXPECT_EQ(kites::app::escapeScriptText(" a # b \\ c\n "), " a # b \\\\ c\\n ");
}

// Each bad script must be refused with a message that starts with file and line and contains the
// words given in its row.
TEST(ReplayScript, BadLinesNameTheFileAndLine) {
  struct Case {
    std::string text;
    int line;
    std::string says;
  };
  const Case cases[] = {
      {"0 jump Play", 1, "unknown verb 'jump'"},
      {"# c\n\n0 click", 3, "wrong number of arguments"},
      {"0 click A B", 1, "wrong number of arguments"},
      {"0 background now", 1, "wrong number of arguments"},
      {"0 key space", 1, "wrong number of arguments"},
      {"0 select L", 1, "wrong number of arguments"},
      {"7", 1, "expected '<frame> <verb> <args>'"},
      {"x click A", 1, "frame 'x'"},
      {"-1 click A", 1, "frame '-1'"},
      {"1.5 click A", 1, "frame '1.5'"},
      {"99999999999999999999 click A", 1, "frame"},
      {"5 click A\n5 click B\n4 click A", 3, "frame order"},
      {"0 select L two", 1, "index 'two'"},
      {"0 select L -1", 1, "index '-1'"},
      {"0 slide S 0.5x", 1, "value '0.5x'"},
      {"0 slide S nan", 1, "value 'nan'"},
      {"0 slide S inf", 1, "value 'inf'"},
      {"0 slide S 1e400", 1, "value '1e400'"},
      {"0 key space sideways", 1, "'down' or 'up'"},
      {"0 dump /tmp/x.json", 1, "relative path"},
      {"0 dump ../x.json", 1, "relative path"},
      {"0 dump a/../../x.json", 1, "relative path"},
      {"0 screenshot shot.jpg", 1, ".png"},
      {"0 click A\r\n1 Click A", 2, "unknown verb 'Click'"},
      {"0 clock", 1, "wrong number of arguments"},
      {"0 clock 1.5", 1, "'1.5' is not a whole number of seconds"},
      {"0 clock +-5", 1, "'+-5'"},
      {"0 clock ten", 1, "'ten'"},
      {"0 clock -", 1, "'-'"},
      {"0 clock 1000000001", 1, "at most 1000000000"},
      {"0 type-exact F bad\\q", 1, "'\\'"},
      {"0 click A\n@seed 1", 2, "'@' lines come before the first event"},
      {"@seed 1\n@seed 2", 2, "@seed given twice"},
      {"@seed -1", 1, "@seed S"},
      {"@clock soon", 1, "@clock TIME"},
      {"@frames", 1, "@frames N"},
      {"@set Score=1.5", 1, "32-bit integer"},
      {"@set =4", 1, "@set KEY=INT"},
      {"@set-string Name", 1, "KEY=TEXT"},
      {"@set-string Name=a\\", 1, "'\\'"},
      {"@offline now", 1, "'@offline' alone"},
      {"@speed 2", 1, "unknown start line '@speed'"},
      {"0 stick Sideways 1", 1, "'Horizontal' or 'Vertical'"},
      {"0 stick Vertical 1.5", 1, "from -1 to 1"},
      {"0 service primary-ads", 1, "wrong number of arguments"},
      {"0 service rain heavy", 1, "unknown service setting 'rain'"},
      {"0 service api-level 0", 1, "'0' for api-level is not one of"},
      {"0 service sign-in maybe", 1, "'maybe' for sign-in"},
      {"0 ad watch", 1, "ad action 'watch'"},
  };
  for (const Case& c : cases) {
    ReplayScript s;
    std::string err;
    EXPECT_FALSE(parseReplayScript(c.text, "bad.txt", s, err)) << c.text;
    EXPECT_EQ(err.rfind("bad.txt:" + std::to_string(c.line) + ": ", 0), 0u)
        << c.text << " -> " << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << c.text << " -> " << err;
  }
}
