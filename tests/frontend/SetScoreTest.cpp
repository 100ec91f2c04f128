#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>

#include "match/SPGameManager.h"
#include "progress/SetScore.h"
#include "services/GameServices.h"
#include "support/MenuFixture.h"

using namespace menutest;
namespace key = kites::prefs::key;
namespace fs = std::filesystem;

namespace {

// A store file of its own per test, so that "on disk" can be checked from outside.
struct StoreFile {
  fs::path path;
  explicit StoreFile(const std::string& name)
      : path(fs::path(testing::TempDir()) / ("menu_" + name + ".db")) {
    fs::remove(path);
  }
  ~StoreFile() { fs::remove(path); }
  // What another run of the game would read: only what was flushed.
  int32_t onDisk(const std::string& k) const {
    eng::ProgressStore other;
    other.open(path.string());
    return other.getInt(k);
  }
};

struct MatchCoins {
  explicit MatchCoins(int32_t v) { SPGameManager::score = v; }
  ~MatchCoins() { SPGameManager::score = 0; }
};

}  // namespace

TEST(SetScore, MatchCoinsAreBankedOnceAndOnDiskWhenTheMenuStarts) {
  StoreFile file("bank");
  MenuFixture f;
  ASSERT_TRUE(f.store().open(file.path.string()));
  f.store().setInt(key::kScore, 70);
  f.store().setInt(key::kLogin, 1);
  // What a won level leaves behind when Next is pressed.
  f.store().setInt(key::kUnlockedLevel, 1);
  f.store().setInt(key::kShowLevelsMenu, 1);
  MatchCoins coins(30);

  f.engine.loadSceneNow(kites::kMenuScene);
  f.engine.runFrame();
  EXPECT_EQ(f.store().getInt(key::kScore), 100);
  EXPECT_EQ(file.onDisk(key::kScore), 100);
  EXPECT_EQ(SPGameManager::score, 0);
  EXPECT_EQ(f.text(kCoins), "100");
  // The leaderboard reports the number on this label.
  ASSERT_NE(GameServices::Instance, nullptr);
  EXPECT_EQ(GameServices::Instance->playerScore, f.obj(kCoins)->get<eng::Label>());
  auto* wallet = f.engine.findObjectOfType<SetScore>();
  EXPECT_EQ(wallet->newScore, 30);
  EXPECT_EQ(wallet->oldScore, 70);
  EXPECT_EQ(wallet->TotalScore, 100);
  // ... and the menu opens its level list with the new level open.
  EXPECT_TRUE(f.shown(kLevels));
  EXPECT_TRUE(f.shown(levelPage(0)));
  EXPECT_TRUE(f.button(levelButton(1))->interactable);
  EXPECT_FALSE(f.button(levelButton(2))->interactable);
  EXPECT_EQ(f.store().getInt(key::kShowLevelsMenu), 0);

  f.start();  // loading the menu again adds nothing
  EXPECT_EQ(f.store().getInt(key::kScore), 100);
  EXPECT_FALSE(f.shown(kLevels));
  EXPECT_TRUE(f.shown(kMain));
}

TEST(SetScore, ZeroOrNegativeMatchCoinsAreDiscarded) {
  for (int32_t earned : {0, -40}) {
    SCOPED_TRACE(earned);
    MenuFixture f;
    f.store().setInt(key::kScore, 55);
    MatchCoins coins(earned);
    f.start();
    EXPECT_EQ(f.store().getInt(key::kScore), 55);
    EXPECT_EQ(f.text(kCoins), "55");
    EXPECT_EQ(SPGameManager::score, 0);
  }
}

TEST(SetScore, EveryCreditIsOnDiskWhenItReturns) {
  StoreFile file("credits");
  MenuFixture f;
  ASSERT_TRUE(f.store().open(file.path.string()));
  f.store().setInt(key::kLogin, 1);
  f.start();
  auto* wallet = f.engine.findObjectOfType<SetScore>();

  wallet->AdScore = 250;
  wallet->UpdateCoins();
  EXPECT_EQ(file.onDisk(key::kScore), 250);
  wallet->UpdateCoins();  // AdScore is not cleared: the same amount again
  EXPECT_EQ(file.onDisk(key::kScore), 500);

  wallet->GiveCoins(1200);
  EXPECT_EQ(wallet->AdScore, 1200);
  EXPECT_EQ(file.onDisk(key::kScore), 1700);
  EXPECT_EQ(f.text(kCoins), "1700");

  // The coin-reward video: 500 coins and back on the main panel with the shop closed.
  ASSERT_TRUE(f.click("Canvas/mainMenu/ShopPress"));
  wallet->AddCoins();
  EXPECT_EQ(wallet->AdScore, 500);
  EXPECT_EQ(file.onDisk(key::kScore), 2200);
  EXPECT_EQ(f.text(kCoins), "2200");
  EXPECT_FALSE(f.shown("Canvas/shopMenu"));
  EXPECT_TRUE(f.shown(kMain));
}

TEST(SetScore, BalanceStopsAtTheLimitInsteadOfWrapping) {
  MenuFixture f;
  f.store().setInt(key::kScore, std::numeric_limits<int32_t>::max() - 10);
  f.start();
  f.engine.findObjectOfType<SetScore>()->GiveCoins(100);
  EXPECT_EQ(f.store().getInt(key::kScore), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(f.text(kCoins), "2147483647");
  EXPECT_EQ(f.log.errors.size(), 1u);
}
