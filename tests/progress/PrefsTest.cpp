// The saved-progress keys: exact names, what a fresh store reads as, indexed keys and
// counters.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/Engine.h"
#include "platform/store/ProgressStore.h"
#include "progress/PlayerName.h"
#include "progress/Prefs.h"

namespace prefs = kites::prefs;
namespace key = kites::prefs::key;

// Each row pairs a key constant with the literal text found in saves. Changing a constant's value
// would leave older progress unread under its old key, so it fails here instead. The prefs calls
// name no store: they act on the store of the engine built first, which must stay alive while they
// run.
TEST(Prefs, KeyNamesAreExactlyTheStoredOnesAndAFreshStoreReadsDefaults) {
  eng::Engine e;
  // Every key the game keeps, as spelled in saves written by earlier versions.
  const struct {
    const char* constant;
    const char* stored;
    // Chooses which getter and default a row is checked with: an empty string when true, 0 when
    // false.
    bool isString;
  } table[] = {
      {key::kScore, "Score", false},
      {key::kGems, "Gems", false},
      {key::kSpin, "Spin", false},
      {key::kSpinWheelCollected, "SpinWheelCollected", false},
      {key::kKitePrefix, "Kite", false},
      {key::kThreadsPrefix, "Threads", false},
      {key::kKiteTexture, "KiteTexture", false},
      {key::kThreadTexture, "ThreadTexture", false},
      {key::kUnlockedLevel, "UnlockedLevel", false},
      {key::kSelectedLevel, "SelectedLevel", false},
      {key::kGameMode, "GameMode", false},
      {key::kTutorialWatched, "TutorialWatched", false},
      {key::kFailedTimes, "FailedTimes", false},
      {key::kTotalKiteCut, "TotalKiteCut", false},
      {key::kUnlockedAchievementPrefix, "UnlockedAchievement", false},
      {key::kLogin, "Login", false},
      {key::kPlayerName, "PlayerName", true},
      {key::kPlayerAvatar, "PlayerAvatar", false},
      {key::kOpName, "OpName", true},
      {key::kOpImgNmbr, "OpImgNmbr", false},
      {key::kShowLevelsMenu, "showLevelsMenu", false},
      {key::kMenuCutScene, "menuCutScene", false},
      {key::kRateUsTurn, "RateUsTurn", false},
      {key::kRateUs, "RateUs", false},
      {key::kVibration, "Vibration", false},
      {key::kHoldToCut, "HoldToCut", false},
      {key::kGiftLastOpen, "GiftLastOpen", true},
      {key::kRewardLastOpen, "RewardLastOpen", true},
      {key::kCoinRewardCollected, "CoinRewardCollected", false},
      {key::kGemRewardCollected, "GemRewardCollected", false},
      {key::k20MinRewardCollected, "20MinRewardCollected", false},
      {key::kQuest0, "Quest0", false},
      {key::kLanguage, "_language", true},
      {key::kLanguageIndex, "_language_index", false},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.stored);
    // Compares the characters; comparing the two pointers would say nothing about the spelling.
    EXPECT_STREQ(row.constant, row.stored);
    if (row.isString) {
      EXPECT_EQ(prefs::getString(row.constant), "");
    } else {
      EXPECT_EQ(prefs::getInt(row.constant), 0);
    }
  }
  // The only explicit defaults the game passes.
  EXPECT_EQ(prefs::getInt(key::kLanguageIndex, -1), -1);
  // A caller's default replaces the built-in one only while the key is absent.
  EXPECT_EQ(prefs::getString(key::kLanguage, "en"), "en");
  // Reading must not create entries. After every lookup above, including the two with explicit
  // defaults, both maps are still empty, so a default is handed back without being saved.
  EXPECT_TRUE(e.store().ints().empty());
  EXPECT_TRUE(e.store().strings().empty());
}

// The index follows the prefix with no padding or separator, and zero is still written out: 0
// gives Kite0 and 12 gives Threads12.
TEST(Prefs, IndexedKeysAppendPlainDecimalDigits) {
  EXPECT_EQ(prefs::indexed("Kite", 3), "Kite3");
  EXPECT_EQ(prefs::indexed("Kite", 0), "Kite0");
  EXPECT_EQ(prefs::indexed("Threads", 12), "Threads12");
  EXPECT_EQ(prefs::indexed(key::kUnlockedAchievementPrefix, 9), "UnlockedAchievement9");

  eng::Engine e;
  prefs::setInt(prefs::indexed(key::kKitePrefix, 34), 1);
  EXPECT_EQ(e.store().getInt("Kite34"), 1);
  EXPECT_EQ(prefs::getInt("Kite3"), 0);  // no prefix match, no separator
}

// increment returns the new count as well as storing it. An absent key counts as 0, so the first
// call gives 1 and the second 2.
TEST(Prefs, CountersReadThenWriteAndStopAtTheLargestCount) {
  eng::Engine e;
  EXPECT_EQ(prefs::increment(key::kFailedTimes), 1);
  EXPECT_EQ(prefs::increment(key::kFailedTimes), 2);
  EXPECT_EQ(e.store().getInt("FailedTimes"), 2);

  // Starts at 2147483647, where adding one would overflow a signed 32-bit value. Both the returned
  // and the stored count must stay there.
  prefs::setInt(key::kTotalKiteCut, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(prefs::increment(key::kTotalKiteCut), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(e.store().getInt("TotalKiteCut"), std::numeric_limits<int32_t>::max());
}

TEST(Prefs, WritesShowAtOnceAndDeleteAllClearsEveryKind) {
  eng::Engine e;
  prefs::setInt(key::kScore, 250);
  prefs::setString(key::kPlayerName, "Asha");
  EXPECT_EQ(prefs::getInt(key::kScore), 250);
  EXPECT_EQ(prefs::getString(key::kPlayerName), "Asha");
  prefs::flush();  // a store with no file keeps working
  // One integer and one string are present at this point, so the two reads below show that both
  // kinds fall back to their defaults.
  prefs::deleteAll();
  EXPECT_EQ(prefs::getInt(key::kScore), 0);
  EXPECT_EQ(prefs::getString(key::kPlayerName), "");
}

// getName cleans on reading. The rows cover a cut to 16 characters, control characters dropped
// from inside a name, invalid or cut-off UTF-8 bytes dropped while a valid two-byte letter stays,
// and outer spaces trimmed, the wide ideographic space included. Inner double spaces are kept.
TEST(Prefs, StoredNamesAreCleanedAsTypedNamesAre) {
  eng::Engine e;
  const struct {
    std::string stored, shown;
  } table[] = {
      {"Ana", "Ana"},
      {std::string(10000, 'x'), std::string(16, 'x')},
      {"Ki\nran\x01\x7f", "Kiran"},
      {"\xff\xfe"
       "Zo\xc3\xab\xc3",
       "Zoë"},
      {"  \xe3\x80\x80  ", ""},
      {"  Kite  fan  ", "Kite  fan"},
  };
  for (const auto& row : table) {
    for (const char* k : {key::kPlayerName, key::kOpName}) {
      e.store().setString(k, row.stored);
      EXPECT_EQ(prefs::getName(k), row.shown) << k;
      // Ties the read path to cleanName itself, so the two cannot drift apart even if a row's
      // expected text is edited.
      EXPECT_EQ(prefs::getName(k), kites::cleanName(row.stored));
      EXPECT_EQ(e.store().getString(k), row.stored) << "the stored bytes stay as they are";
    }
  }
}
