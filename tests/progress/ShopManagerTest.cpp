// The gem shop in the real menu scene, and what a kill right after any purchase leaves
// on disk: the spend and the goods together.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "progress/KiteSelection.h"
#include "progress/ShopManager.h"
#include "scenes/Content.h"
#include "support/MenuFixture.h"
#include "support/TempFolder.h"

using namespace menutest;
namespace key = kites::prefs::key;
namespace fs = std::filesystem;

namespace {
// Ends in a slash because a button name is appended to it. The panel path below has none, since it
// is also looked up as an object itself.
const std::string kGemShop = "Canvas/GemShop/Dialog/";
const std::string kPoor = "Canvas/NotEnoughGemsPanel";
}  // namespace

// The prices are pinned from both sides where it matters: 29 gems buy three spins and 28 do not,
// 490 buy the largest pack tested and 489 do not. A refused purchase must leave the gems untouched
// and grant nothing.
TEST(ShopManager, EachOfferCostsItsGemsExactlyAndTooFewShowThePanel) {
  struct Case {
    std::string button;
    int32_t gems;
    int32_t spins, coins;  // granted; 0 and 0 when too poor
    bool panel;
  };
  const Case cases[] = {
      {"Buy3LuckySpin", 29, 3, 0, false},           {"Buy3LuckySpin", 28, 0, 0, true},
      {"Buy1LuckySpin", 12, 1, 0, false},           {"BuyCoinsWithGem(0)", 12, 0, 1500, false},
      {"BuyCoinsWithGem(4)", 490, 0, 60000, false}, {"BuyCoinsWithGem(4)", 489, 0, 0, true},
  };
  for (const Case& c : cases) {
    // A new fixture for each case keeps one purchase's spins and coins out of the next case's
    // totals.
    MenuFixture f;
    f.store().setInt(key::kLogin, 1);
    f.store().setInt(key::kGems, c.gems);
    f.start();
    ASSERT_TRUE(f.click("Canvas/TopBar/GemShopButton"));
    ASSERT_TRUE(f.click(kGemShop + c.button)) << c.button;
    // Each successful case holds exactly the price, so the expected balance afterwards is 0; a
    // refused one keeps its full amount.
    const bool bought = !c.panel;
    EXPECT_EQ(f.store().getInt(key::kGems), bought ? 0 : c.gems) << c.button << " " << c.gems;
    EXPECT_EQ(f.store().getInt(key::kSpin), c.spins) << c.button;
    EXPECT_EQ(f.store().getInt(key::kScore), c.coins) << c.button;
    EXPECT_EQ(f.shown(kPoor), c.panel) << c.button;
    EXPECT_EQ(f.text(kGems), bought ? "0" : std::to_string(c.gems));
    if (c.panel) {
      ASSERT_TRUE(f.click(kPoor + "/Dialog/Close"));
      EXPECT_FALSE(f.shown(kPoor));
    }
  }
}

// With 1000 gems, more than the 490 the pack at index 4 costs, a refusal can only come from the
// index. Both 5 and -1 must be ignored without the too-few-gems panel appearing.
TEST(ShopManager, ACoinPackPastTheListDoesNothingAtAll) {
  MenuFixture f;
  f.store().setInt(key::kLogin, 1);
  f.store().setInt(key::kGems, 1000);
  f.start();
  auto& shop = *f.engine.findObjectOfType<ShopManager>(true);
  // This is a copy, not a reference. Bound by reference, it would follow later changes and the
  // comparison would pass whatever the calls did.
  const auto before = f.store().ints();
  shop.BuyCoinsWithGem(5);
  shop.BuyCoinsWithGem(-1);
  EXPECT_EQ(f.store().ints(), before);
  EXPECT_FALSE(f.shown(kPoor));
}

#if GTEST_HAS_DEATH_TEST  // a kill needs a process of its own (not under WebAssembly)
// A purchase, then the process is killed before anything else runs: reopening the
// store finds the spend and the goods together.
TEST(ShopManagerDeathTest, AKillRightAfterAPurchaseKeepsSpendAndGoodsTogether) {
  struct Case {
    const char* what;
    int32_t score, gems;
    // Takes the engine as an argument because each one is created in the child process, long after
    // this table is built.
    std::function<void(eng::Engine&)> buy;
    int32_t wantScore, wantGems;
    std::string goodsKey;
    int32_t goods;
  };
  // Prices come from the content tables, so the kite and thread cases follow a price change. The
  // small extra amounts must survive: price + 5 coins leaves 5, and price + 2 gems leaves 2.
  const int32_t kite1 = kites::content::kitePrices()[1];
  const int32_t thread1 = kites::content::threadPrices()[1];
  const Case cases[] = {
      {"kite", kite1 + 5, 0,
       [](eng::Engine& e) { e.findObjectOfType<KiteSelection>(true)->KitePurchase(1); }, 5, 0,
       "Kite1", 1},
      {"thread", 0, thread1 + 2,
       [](eng::Engine& e) { e.findObjectOfType<KiteSelection>(true)->ThreadPurchase(1); }, 0, 2,
       "Threads1", 1},
      {"coins", 0, 13,
       [](eng::Engine& e) { e.findObjectOfType<ShopManager>(true)->BuyCoinsWithGem(0); }, 1500, 1,
       "Score", 1500},
      {"spins", 0, 29,
       [](eng::Engine& e) { e.findObjectOfType<ShopManager>(true)->Buy3LuckySpin(); }, 0, 0, "Spin",
       3},
  };
  for (const Case& c : cases) {
    TempFolder tmp(c.what);
    const std::string path = (tmp / "p.db").string();
    {
      // The inner scope destroys this store before the child opens the same file, and the flush
      // puts the starting balance on disk first.
      eng::ProgressStore s;
      ASSERT_TRUE(s.open(path));
      s.setInt(key::kLogin, 1);
      s.setInt(key::kScore, c.score);
      s.setInt(key::kGems, c.gems);
      s.flush();
    }
    // The block runs in a child process. SIGKILL cannot be caught, so no destructor or exit
    // handler gets to save anything: what survives is what the purchase call itself had already
    // written.
    EXPECT_EXIT(
        {
          eng::log::setQuiet(true);
          eng::Engine e;
          auto store = std::make_unique<eng::ProgressStore>();
          store->open(path);
          e.setStore(std::move(store));
          e.addScene("MainMenu", kites::buildMenuScene);
          e.loadSceneNow(kites::kMenuScene);
          e.runFrame();
          c.buy(e);
          std::raise(SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "")
        << c.what;
    // A new store in the parent reads only the file, as the child's memory is gone. A spend
    // without its goods, or goods without the spend, fails one of the checks below.
    eng::ProgressStore s;
    ASSERT_TRUE(s.open(path));
    EXPECT_EQ(s.getInt(key::kScore), c.wantScore) << c.what;
    EXPECT_EQ(s.getInt(key::kGems), c.wantGems) << c.what;
    EXPECT_EQ(s.getInt(c.goodsKey), c.goods) << c.what;
  }
}
#endif
