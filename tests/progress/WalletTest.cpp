// The wallet, the one owner of coins, gems and spins: its credits and spends on disk and
// at the limits, its followers; then the real menu played through every way a balance
// changes, with every label that shows one checked against the store after each step.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

#include "platform/Engine.h"
#include "platform/store/ProgressStore.h"
#include "progress/KiteSelection.h"
#include "progress/SpinWheel.h"
#include "progress/Wallet.h"
#include "support/MenuFixture.h"
#include "support/StorePeek.h"
#include "support/TempFolder.h"

using kites::Wallet;
using namespace menutest;
namespace fs = std::filesystem;
namespace key = kites::prefs::key;

namespace {

// A store file of its own, so that "on disk" can be read from outside the game.
struct StoreFile {
  TempFolder tmp;
  const fs::path path;
  explicit StoreFile(const std::string& name) : tmp(name), path(tmp / "wallet.db") {}
  int32_t onDisk(const std::string& k) const {
    auto other = peekStore(path.string());
    return other->getInt(k);
  }
};

}  // namespace

TEST(Wallet, ChangesReachTheDiskAndAShortSpendChangesNothing) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  for (Wallet::Balance b : {Wallet::kCoins, Wallet::kGems, Wallet::kSpins}) {
    const std::string k = Wallet::key(b);
    SCOPED_TRACE(k);
    StoreFile file(k);
    LogCapture log;
    eng::Engine engine;
    ASSERT_TRUE(engine.store().open(file.path.string()));

    EXPECT_EQ(Wallet::credit(b, 250), 250);
    EXPECT_EQ(file.onDisk(k), 250);
    EXPECT_FALSE(Wallet::spend(b, 251));
    EXPECT_EQ(Wallet::balance(b), 250);
    EXPECT_FALSE(Wallet::spend(b, -5)) << "a negative price gives nothing";
    EXPECT_TRUE(Wallet::spend(b, 250));
    EXPECT_EQ(file.onDisk(k), 0);
    EXPECT_EQ(log.errors.size(), 1u);

    engine.store().setInt(k, kMax - 10);
    EXPECT_EQ(Wallet::credit(b, 100), kMax) << "stops at the limit instead of wrapping";
    EXPECT_EQ(log.errors.size(), 2u);
    {
      kites::prefs::FlushTogether together;  // held back until the scope ends
      Wallet::spend(b, 7);
      EXPECT_EQ(file.onDisk(k), kMax);
    }
    EXPECT_EQ(file.onDisk(k), kMax - 7);
    Wallet::credit(b, 1, Wallet::Commit::kWithTheFrame);
    EXPECT_EQ(file.onDisk(k), kMax - 7);
    engine.runFrame();
    EXPECT_EQ(file.onDisk(k), kMax - 6) << "committed with the frame";
  }
}

// A follower hears the balance at once and after every change of its own balance, until
// its owner goes; a store emptied under the wallet is told to everyone.
TEST(Wallet, FollowersHearEveryChangeWhileTheyLive) {
  eng::Engine engine;
  engine.store().setInt(key::kGems, 4);
  eng::GameObject* o = engine.create("Counter");
  auto& label = o->add<eng::Label>();
  Wallet::show(Wallet::kGems, &label);
  EXPECT_EQ(label.text, "4");
  Wallet::credit(Wallet::kGems, 3);
  Wallet::credit(Wallet::kCoins, 50);
  EXPECT_EQ(label.text, "7");
  engine.store().deleteAll();
  Wallet::refresh();
  EXPECT_EQ(label.text, "0");
  engine.destroy(o);
  engine.runFrame();
  Wallet::credit(Wallet::kGems, 1);  // nobody left to tell
  EXPECT_EQ(Wallet::balance(Wallet::kGems), 1);
}

// Every way the menu changes a balance, in one run: after each step the top bar, the
// shop's counter and the wheel's show exactly what the store holds.
TEST(Wallet, TheMenuShowsTheStoredBalancesAfterEveryStep) {
  MenuFixture f;
  f.store().setInt(key::kLogin, 1);
  f.store().setInt(key::kScore, 2050);
  f.store().setInt(key::kGems, 29);
  f.start();
  auto expectShown = [&f](const char* step, int32_t coins, int32_t gems, int32_t spins) {
    SCOPED_TRACE(step);
    EXPECT_EQ(f.store().getInt(key::kScore), coins);
    EXPECT_EQ(f.store().getInt(key::kGems), gems);
    EXPECT_EQ(f.store().getInt(key::kSpin), spins);
    EXPECT_EQ(f.text(kCoins), std::to_string(coins));
    EXPECT_EQ(f.text(kGems), std::to_string(gems));
    EXPECT_EQ(f.shown("Canvas/TopBar/spinTextImg"), spins != 0);
    if (spins != 0) {
      EXPECT_EQ(f.text("Canvas/TopBar/spinTextImg/Text"), std::to_string(spins));
    }
    EXPECT_EQ(f.text("Canvas/shopMenu/coinText"), std::to_string(coins));
    EXPECT_EQ(f.text("Canvas/SpinWheelPanel/Dialog/SpinLeftText"), std::to_string(spins));
  };
  expectShown("start", 2050, 29, 0);

  // Kite 2 costs 700.
  ASSERT_TRUE(f.click("Canvas/mainMenu/ShopPress"));
  ASSERT_TRUE(f.click("Canvas/shopMenu/ShopParent/KitesButton"));
  ASSERT_TRUE(f.click("KitePage0/Kite2/Lock/KitePurchase"));
  expectShown("a kite bought", 1350, 29, 0);
  ASSERT_TRUE(f.click("Canvas/kitePurchasedMenu/Dialog/PurchaseOKPRess"));
  ASSERT_TRUE(f.click("Canvas/shopMenu/MainMenuPress"));
  ASSERT_TRUE(f.click("Canvas/mainMenu/TimeReward"));
  expectShown("+100 COINS", 1450, 29, 0);

  ASSERT_TRUE(f.click("Canvas/TopBar/GemShopButton"));
  ASSERT_TRUE(f.click("Canvas/GemShop/Dialog/Buy1LuckySpin"));
  expectShown("a spin for gems", 1450, 17, 1);
  ASSERT_TRUE(f.click("Canvas/GemShop/Dialog/BuyCoinsWithGem(0)"));
  expectShown("coins for gems", 2950, 5, 1);
  ASSERT_TRUE(f.click("Canvas/GemShop/Dialog/Close"));

  SpinWheel& wheel = *f.engine.findObjectOfType<SpinWheel>(true);
  ASSERT_TRUE(f.click("Canvas/TopBar/SpinWheelOpen"));
  ASSERT_TRUE(f.click("Canvas/SpinWheelPanel/Dialog/StartSpin"));
  expectShown("a spin used", 2950, 5, 0);
  for (int i = 0; i < 600 && wheel.spinning(); ++i) f.frames(1);
  ASSERT_FALSE(wheel.spinning());
  expectShown("the wheel's prize", f.store().getInt(key::kScore), 5, f.store().getInt(key::kSpin));

  const int32_t coins = f.store().getInt(key::kScore);
  const int32_t spins = f.store().getInt(key::kSpin);
  f.obj("Canvas/GiftPanel")->setActive(true);
  ASSERT_TRUE(f.click("Canvas/GiftPanel/Dialog/CollectGift(1)"));
  expectShown("the gift", coins + 1000, 35, spins + 1);

  f.engine.findObjectOfType<KiteSelection>(true)->ThreadPurchase(1);  // 30 gems
  expectShown("a thread bought", coins + 1000, 5, spins + 1);

  // The coin video, through the ad network and its payer.
  f.frames(60);
  ASSERT_TRUE(f.click("Canvas/mainMenu/CoinRewardedVideo"));
  for (int i = 0; i < 300 && f.store().getInt(key::kScore) == coins + 1000; ++i) f.frames(1);
  expectShown("the coin video", coins + 1500, 5, spins + 1);
  EXPECT_TRUE(f.shown(kMain));
}
