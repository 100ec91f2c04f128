// The kite and thread shop in the real menu scene: ownership and the lock overlays, the
// single check mark, buying with coins and gems, video unlocks, wheel prizes, and the
// indices an old or edited save may hold.
#include <gtest/gtest.h>

#include <string>

#include "platform/Transform.h"
#include "progress/KiteSelection.h"
#include "scenes/Content.h"
#include "support/MenuFixture.h"

using namespace menutest;
namespace key = kites::prefs::key;

namespace {

// Store values a test sets before start() are what the menu scene finds when it loads; values set
// later test how the running shop reads them.
struct Shop : MenuFixture {
  Shop() { store().setInt(key::kLogin, 1); }
  // Searches anew on each call and dereferences the result unchecked, so call it only once start()
  // has built the scene.
  KiteSelection& shop() { return *engine.findObjectOfType<KiteSelection>(true); }
  // Child 0 of a card is its lock overlay. Overlay and button must agree: a card with the overlay
  // showing and its button still enabled is neither locked() nor owned(), so a half-updated card
  // fails either check.
  bool locked(eng::GameObject* item) {
    return item->transform().child(0)->gameObject().activeSelf() &&
           !item->get<eng::Button>()->enabled();
  }
  bool owned(eng::GameObject* item) {
    return !item->transform().child(0)->gameObject().activeSelf() &&
           item->get<eng::Button>()->enabled();
  }
  // Adds one for each child named "Check" across all the cards. A mark already destroyed but still
  // listed as a child is skipped, so moving the mark by destroying and recreating it still counts
  // as one.
  int checksUnder(const std::vector<eng::GameObject*>& items) {
    int n = 0;
    for (eng::GameObject* item : items)
      for (eng::Transform* c : item->transform().children())
        n += c->gameObject().name() == "Check" && !c->gameObject().destroyed();
    return n;
  }
};

}  // namespace

TEST(KiteSelection, FreshStoreOwnsAndSelectsKiteAndThreadZeroAndLocksTheRest) {
  Shop f;
  f.start();
  KiteSelection& s = f.shop();
  // The sizes are asserted first because the indexing and loops below rely on them; an empty list
  // would make the loops pass without checking anything.
  ASSERT_EQ(s.kites.size(), kites::content::kitePictures().size());
  ASSERT_EQ(s.Threads.size(), kites::content::threadPictures().size());
  EXPECT_EQ(f.store().getInt("Kite0"), 1);
  EXPECT_EQ(f.store().getInt("Threads0"), 1);
  EXPECT_TRUE(f.owned(s.kites[0]));
  EXPECT_TRUE(f.owned(s.Threads[0]));
  for (size_t i = 1; i < s.kites.size(); ++i) EXPECT_TRUE(f.locked(s.kites[i])) << "kite " << i;
  for (size_t i = 1; i < s.Threads.size(); ++i)
    EXPECT_TRUE(f.locked(s.Threads[i])) << "thread " << i;
  ASSERT_NE(s.kiteCheck(), nullptr);
  EXPECT_EQ(s.kiteCheck()->parent(), s.kites[0]);
  ASSERT_NE(s.threadCheck(), nullptr);
  EXPECT_EQ(s.threadCheck()->parent(), s.Threads[0]);
  EXPECT_EQ(f.text("Canvas/shopMenu/coinText"), "0");

  // A cleared store gets item 0 back on the next frame.
  f.menu().clearPrefs();
  f.frames(1);
  EXPECT_EQ(f.store().getInt("Kite0"), 1);
  EXPECT_EQ(f.store().getInt("Threads0"), 1);
}

// Runs both sides of the price boundary: a balance equal to the price buys and leaves 0, while
// price - 1 buys nothing and keeps the whole balance.
TEST(KiteSelection, KiteCostsItsPriceExactlyAndOneCoinLessIsNotEnough) {
  const int32_t price = kites::content::kitePrices()[1];
  struct Case {
    int32_t balance;
    bool buys;
  };
  for (Case c : {Case{price, true}, Case{price - 1, false}}) {
    // A new fixture for each case, so the refused purchase does not start with the kite bought in
    // the first.
    Shop f;
    f.store().setInt(key::kScore, c.balance);
    f.start();
    KiteSelection& s = f.shop();
    // The clicks follow the player's path to the card. Each is asserted because the next one needs
    // the page it opens.
    ASSERT_TRUE(f.click("Canvas/mainMenu/ShopPress"));
    ASSERT_TRUE(f.click("Canvas/shopMenu/ShopParent/KitesButton"));
    ASSERT_TRUE(f.click("KitePage0/Kite1/Lock/KitePurchase"));
    EXPECT_EQ(f.store().getInt(key::kScore), c.buys ? 0 : c.balance) << c.balance;
    EXPECT_EQ(f.store().getInt("Kite1"), c.buys ? 1 : 0);
    EXPECT_EQ(s.kitePurchasedMenu->activeSelf(), c.buys);
    EXPECT_EQ(s.notEnoughMenu->activeSelf(), !c.buys);
    EXPECT_EQ(f.owned(s.kites[1]), c.buys);
    EXPECT_EQ(f.store().getInt(key::kKiteTexture), 0) << "buying does not select";
    // The store and the panels change within the click itself, but the coin text is read only
    // after a frame has run.
    f.frames(1);
    EXPECT_EQ(f.text("Canvas/shopMenu/coinText"), c.buys ? "0" : std::to_string(c.balance));
  }
}

TEST(KiteSelection, ThreadPurchaseTestsTheGemsStoredAtThatMoment) {
  const int32_t price = kites::content::threadPrices()[2];
  Shop f;
  f.start();
  KiteSelection& s = f.shop();
  // No gems were stored, so this try is refused and raises the message that the second try must
  // not show.
  s.ThreadPurchase(2);
  EXPECT_TRUE(s.notEnoughMenu->activeSelf());
  EXPECT_EQ(f.store().getInt("Threads2"), 0);
  // Dismisses that message, so its absence after the second purchase says something about that
  // purchase.
  s.KiteOkPress();

  // Gems gained in the menu since the shop started, with no frame in between.
  f.store().setInt(key::kGems, price);
  s.ThreadPurchase(2);
  EXPECT_EQ(f.store().getInt(key::kGems), 0);
  EXPECT_EQ(f.store().getInt("Threads2"), 1);
  EXPECT_TRUE(s.ThreadPurchaseMenu->activeSelf());
  EXPECT_FALSE(s.notEnoughMenu->activeSelf());
  EXPECT_EQ(f.text(kGems), "0") << "the top bar follows the spend";
}

TEST(KiteSelection, SelectingMovesTheOneCheckMarkAndStoresTheIndex) {
  Shop f;
  // Ownership is stored before start(), so both cards are already unlocked when the test selects
  // them.
  f.store().setInt("Kite3", 1);
  f.store().setInt("Threads4", 1);
  f.start();
  KiteSelection& s = f.shop();
  f.click("Canvas/mainMenu/ShopPress");
  f.click("Canvas/shopMenu/ShopParent/KitesButton");
  ASSERT_TRUE(f.click("KitePage0/Kite3"));
  f.frames(1);
  EXPECT_EQ(f.store().getInt(key::kKiteTexture), 3);
  EXPECT_EQ(s.kiteCheck()->parent(), s.kites[3]);
  EXPECT_EQ(f.checksUnder(s.kites), 1);
  EXPECT_EQ(s.threadCheck()->parent(), s.Threads[0]) << "the thread's mark stays";
  EXPECT_FALSE(f.click("KitePage0/Kite2")) << "a locked kite's card does not select";

  // Selects through the method rather than a click, then checks that the kite's mark stays on kite
  // 3: the two marks move independently.
  s.Thread(4);
  f.frames(1);
  EXPECT_EQ(f.store().getInt(key::kThreadTexture), 4);
  EXPECT_EQ(f.checksUnder(s.Threads), 1);
  EXPECT_EQ(s.kiteCheck()->parent(), s.kites[3]);
}

TEST(KiteSelection, VideoUnlockGrantsTheItemWithoutTouchingTheBalances) {
  Shop f;
  // Two different nonzero balances, so a charge to either one, or a mix-up between them, would
  // show at the end.
  f.store().setInt(key::kScore, 5);
  f.store().setInt(key::kGems, 7);
  f.start();
  KiteSelection& s = f.shop();
  s.KitePurchaseAd(4);
  EXPECT_EQ(f.store().getInt("Kite4"), 1);
  EXPECT_TRUE(s.kitePurchasedMenu->activeSelf());
  EXPECT_TRUE(f.owned(s.kites[4]));
  s.ThreadPurchaseAd(1);
  EXPECT_EQ(f.store().getInt("Threads1"), 1);
  EXPECT_TRUE(s.ThreadPurchaseMenu->activeSelf());
  s.KitePurchaseAd(4);  // again: the same grant and the same confirmation
  EXPECT_EQ(f.store().getInt("Kite4"), 1);
  EXPECT_EQ(f.store().getInt(key::kScore), 5);
  EXPECT_EQ(f.store().getInt(key::kGems), 7);
  EXPECT_TRUE(f.log.errors.empty());
}

// With kite 0 granted at the start and 1 and 3 stored, the lowest gap is 2. The prize must fill it
// and leave 4 locked.
TEST(KiteSelection, WheelPrizeIsTheLowestLockedItemAndNothingOnceAllAreOwned) {
  Shop f;
  f.store().setInt("Kite1", 1);
  f.store().setInt("Kite3", 1);
  f.start();
  KiteSelection& s = f.shop();
  s.SpinWheelKitePurchase();
  EXPECT_EQ(f.store().getInt("Kite2"), 1);
  EXPECT_EQ(f.store().getInt("Kite4"), 0);
  EXPECT_TRUE(s.KiteWinPanel->activeSelf());
  EXPECT_EQ(s.WinImgToShow->picture, kites::content::kitePictures()[2]);
  EXPECT_FALSE(s.kitePurchasedMenu->activeSelf()) << "a kite prize has no purchase message";

  // Both kinds of prize use the same win image, so the thread prize has to replace the kite
  // picture left there.
  s.KiteWinPanel->setActive(false);
  s.SpinWheelThreadPurchase();
  EXPECT_EQ(f.store().getInt("Threads1"), 1);
  EXPECT_FALSE(s.ThreadPurchaseMenu->activeSelf()) << "one card per prize";
  EXPECT_EQ(s.WinImgToShow->picture, kites::content::threadPictures()[1]);

  // Everything owned: no grant and nothing shown.
  for (size_t i = 0; i < s.kites.size(); ++i) f.store().setInt("Kite" + std::to_string(i), 1);
  // Hidden by hand first, since the kite prize opened this panel earlier; only a new prize could
  // show it again.
  s.KiteWinPanel->setActive(false);
  s.SpinWheelKitePurchase();
  EXPECT_FALSE(s.KiteWinPanel->activeSelf());
  EXPECT_TRUE(f.log.errors.empty());
}

TEST(KiteSelection, IndicesWithNoItemOrNoPriceDoNothingAndSaySo) {
  Shop f;
  f.store().setInt(key::kKiteTexture, 99);    // an edited save
  f.store().setInt(key::kThreadTexture, -1);  // another
  // Ample balances, so a refused purchase below comes from its index and not from a lack of money.
  f.store().setInt(key::kScore, 1000000);
  f.store().setInt(key::kGems, 1000);
  f.start();
  KiteSelection& s = f.shop();
  EXPECT_EQ(s.kiteCheck(), nullptr);
  EXPECT_EQ(s.threadCheck(), nullptr);
  EXPECT_EQ(f.log.errors.size(), 2u) << "one line for each bad stored selection";
  EXPECT_EQ(f.store().getInt(key::kKiteTexture), 99) << "the save is kept";

  // Taken after start(), so the grants of item 0 are already in it and any later difference comes
  // from the calls.
  const auto before = f.store().ints();
  const int n = static_cast<int>(s.kites.size());
  // Leaves prices for indices 0 to 2 only, so KitePurchase(5) has no price to charge, whereas
  // index n, the kite count, is the first with no kite at all.
  s.kitePrice.resize(3);  // a scene that forgot the later prices
  std::vector<std::function<void()>> calls = {[&] { s.Kite(n); },
                                              [&] { s.Kite(-1); },
                                              [&] { s.KitePurchase(n); },
                                              [&] { s.KitePurchase(5); },
                                              [&] { s.ThreadPurchase(6); },
                                              [&] { s.KitePurchaseAd(-3); },
                                              [&] { s.ThreadPurchaseAd(40); },
                                              [&] { s.Thread(6); }};
  for (size_t i = 0; i < calls.size(); ++i) {
    // Cleared before each call, so the count of one belongs to that call and a silent call cannot
    // hide behind an earlier line.
    f.log.errors.clear();
    calls[i]();
    EXPECT_EQ(f.log.errors.size(), 1u) << "call " << i;
  }
  // Comparing the whole map catches a stray grant, spend or selection under any integer key,
  // including ones this test does not name.
  EXPECT_EQ(f.store().ints(), before);
  EXPECT_FALSE(s.notEnoughMenu->activeSelf());
  EXPECT_FALSE(s.kitePurchasedMenu->activeSelf());
}
