/*
 * Runs two parallel shops, kites for coins and threads for gems, through one set of helpers that
 * take a List describing the half in question. Buying, a finished video and a wheel prize all end
 * in the same stored flag per item, and refresh turns that flag into an enabled button and a
 * hidden lock. Selecting is separate: it stores an index and moves the check mark. onStart must
 * place the first marks, since the per-frame refresh does not touch them.
 */
#include "progress/KiteSelection.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/ui/Phrases.h"
#include "platform/ui/Translations.h"
#include "platform/ui/Widgets.h"
#include "progress/Prefs.h"
#include "progress/ShopHost.h"
#include "progress/Wallet.h"

namespace prefs = kites::prefs;
namespace key = kites::prefs::key;
using kites::Wallet;

namespace {

void show(eng::GameObject* o, bool on) {
  if (o) o->setActive(on);
}

// " (0 to n - 1)", or nothing for an empty list.
std::string range(size_t n) {
  // Five items give " (0 to 4)". The empty case is split off because n is unsigned and 0 - 1 would
  // wrap to a huge number.
  return n == 0 ? std::string() : " (0 to " + std::to_string(n - 1) + ")";
}

// Tries the shop's own object before searching the scene. The result may be null, so callers test
// it.
ShopHost* sceneMenu(eng::GameObject& self) {
  if (auto* m = self.get<ShopHost>()) return m;
  return self.engine().findObjectOfType<ShopHost>(true);
}

}  // namespace

// The List holds references to this component's own vectors and check mark. Passing it by value
// copies only the references, so a helper that fills l.keys or sets l.check changes the component
// itself.
KiteSelection::List KiteSelection::kiteList() {
  return {"kite",    key::kKitePrefix,  kites,          kitePrice,
          kiteKeys_, key::kKiteTexture, TempCheckPrefab};
}

KiteSelection::List KiteSelection::threadList() {
  return {"thread",
          key::kThreadsPrefix,
          Threads,
          ThreadPrice,
          threadKeys_,
          key::kThreadTexture,
          TempThreadCheckPrefab};
}

// Rebuilds only when the item count has changed, so the refresh of every frame does not build its
// key strings anew. Three kites give "Kite0", "Kite1" and "Kite2".
void KiteSelection::buildKeys(List l) {
  if (l.keys.size() == l.items.size()) return;
  l.keys.clear();
  for (size_t i = 0; i < l.items.size(); ++i)
    l.keys.push_back(prefs::indexed(l.prefix, static_cast<int>(i)));
}

// Works in one direction only: it opens owned items and never puts a lock back.
void KiteSelection::refresh(List l) {
  buildKeys(l);
  // Item 0 is every player's; written only when it is not already so.
  const std::string first = l.keys.empty() ? prefs::indexed(l.prefix, 0) : l.keys[0];
  if (prefs::getInt(first) != 1) prefs::setInt(first, 1);
  for (size_t i = 0; i < l.items.size(); ++i) {
    eng::GameObject* item = l.items[i];
    if (!item || prefs::getInt(l.keys[i]) <= 0) continue;  // locked items keep the scene's look
    if (auto* b = item->get<eng::Button>()) b->setEnabled(true);
    if (eng::Transform* lock = item->transform().child(0)) lock->gameObject().setActive(false);
  }
}

// Must pass before l.items[index] is used. A null entry is refused like an index out of range;
// buying kite 7 of 5 logs "shop: cannot buy kite 7: the shop has 5 kites (0 to 4)".
bool KiteSelection::validItem(List l, int index, const char* action) {
  if (index >= 0 && index < static_cast<int>(l.items.size()) && l.items[index]) return true;
  eng::log::error(std::string("shop: cannot ") + action + " " + l.what + " " +
                  std::to_string(index) + ": the shop has " + std::to_string(l.items.size()) + " " +
                  l.what + "s" + range(l.items.size()));
  return false;
}

// The old mark goes before the index is tested, so each list has at most one mark, and a bad
// stored index leaves none rather than one on the wrong item.
void KiteSelection::placeCheck(List l, int index) {
  if (l.check) gameObject().engine().destroy(l.check.get());
  l.check = nullptr;
  if (index < 0 || index >= static_cast<int>(l.items.size()) || !l.items[index]) {
    eng::log::error(std::string("shop: stored ") + l.selectedKey + " " + std::to_string(index) +
                    " is not a " + l.what + " of the shop" + range(l.items.size()) +
                    "; no check mark, the save is kept");
    return;
  }
  if (!checkPrefab) return;
  l.check = gameObject().engine().instantiate(checkPrefab, {0, 0, 0}, eng::identityQuat(),
                                              l.items[index]);
}

void KiteSelection::select(List l, int index) {
  if (!validItem(l, index, "select")) return;
  prefs::setInt(l.selectedKey, index);
  placeCheck(l, index);
}

// Sets the flag in the store and no more; callers flush, show the message and refresh.
bool KiteSelection::unlock(List l, int index) {
  if (!validItem(l, index, "unlock")) return false;
  prefs::setInt(prefs::indexed(l.prefix, index), 1);
  return true;
}

// With items 0, 1 and 3 owned this returns 2; -1 means none is left.
int KiteSelection::nextLocked(List l) {
  for (size_t i = 0; i < l.items.size(); ++i)
    if (prefs::getInt(prefs::indexed(l.prefix, static_cast<int>(i))) != 1)
      return static_cast<int>(i);
  return -1;
}

void KiteSelection::onStart() {
  // The coin total is pushed by the Wallet from here on, while Gems is read below and again at
  // each thread purchase.
  Wallet::follow(Wallet::kCoins, *this, [this](int32_t coins) {
    coin = coins;
    if (coinText) coinText->text = std::to_string(coin);
  });
  refresh(kiteList());
  refresh(threadList());
  show(kitePurchasedMenu, false);
  show(notEnoughMenu, false);
  Gems = Wallet::balance(Wallet::kGems);
  // An absent key reads as 0, so a new save gets its mark on item 0, which refresh has just made
  // owned.
  placeCheck(kiteList(), prefs::getInt(key::kKiteTexture));
  placeCheck(threadList(), prefs::getInt(key::kThreadTexture));
}

void KiteSelection::onLateUpdate() {
  refresh(kiteList());
  refresh(threadList());
}

void KiteSelection::Kite(int kite) { select(kiteList(), kite); }

void KiteSelection::Thread(int Thread) { select(threadList(), Thread); }

void KiteSelection::KitePurchase(int kiteShoppingNumber) {
  List l = kiteList();
  const int n = kiteShoppingNumber;
  if (!validItem(l, n, "buy")) return;
  // Prices are a separate list and may be shorter than the items: with 10 kites and 8 prices,
  // kites 8 and 9 are refused here instead of reading past the end.
  if (n >= static_cast<int>(kitePrice.size())) {
    eng::log::error("shop: kite " + std::to_string(n) + " has no price; not for sale");
    return;
  }
  {
    // The coins and the kite reach the disk together, so a crash keeps both or neither.
    prefs::FlushTogether together;
    // Payment comes first: a refused spend returns before the ownership flag is written.
    if (!Wallet::spend(Wallet::kCoins, kitePrice[n])) {
      show(notEnoughMenu, true);
      return;
    }
    prefs::setInt(prefs::indexed(l.prefix, n), 1);
  }
  show(kitePurchasedMenu, true);
  refresh(l);
}

void KiteSelection::ThreadPurchase(int ThreadShoppingNumber) {
  List l = threadList();
  const int n = ThreadShoppingNumber;
  if (!validItem(l, n, "buy")) return;
  if (n >= static_cast<int>(ThreadPrice.size())) {
    eng::log::error("shop: thread " + std::to_string(n) + " has no price; not for sale");
    return;
  }
  {
    // Joins the gems spent and the thread's flag in one flush, as KitePurchase does for coins.
    prefs::FlushTogether together;
    const bool paid = Wallet::spend(Wallet::kGems, ThreadPrice[n]);
    // Read before the result is tested, so Gems is current whether or not the payment went
    // through.
    Gems = Wallet::balance(Wallet::kGems);
    if (!paid) {
      show(notEnoughMenu, true);
      return;
    }
    prefs::setInt(prefs::indexed(l.prefix, n), 1);
  }
  show(ThreadPurchaseMenu, true);
  refresh(l);
}

void KiteSelection::KitePurchaseAd(int kiteShoppingNumber) {
  List l = kiteList();
  if (!unlock(l, kiteShoppingNumber)) return;
  // No balance changes here, so there is a single write and no scope is needed around it.
  prefs::flush();
  show(kitePurchasedMenu, true);
  refresh(l);
}

void KiteSelection::ThreadPurchaseAd(int ThreadShoppingNumber) {
  List l = threadList();
  if (!unlock(l, ThreadShoppingNumber)) return;
  prefs::flush();
  show(ThreadPurchaseMenu, true);
  refresh(l);
}

// Players count from 1, so kite index 4 reads as number 5. A thread with a health entry of {120,
// 150} is described by both numbers; one beyond the end of threadHealth gets the plain words.
std::string KiteSelection::prizeWords(bool thread, int index) const {
  using eng::Translations;
  if (!thread)
    return eng::fillMarks(Translations::getOr("shop_won_kite", "New kite: number {0}"),
                          {std::to_string(index + 1)});
  if (index < static_cast<int>(threadHealth.size())) {
    const auto [lo, hi] = threadHealth[static_cast<size_t>(index)];
    return eng::fillMarks(
        Translations::getOr("shop_won_thread", "New thread: health {0}\xE2\x80\x93{1}"),
        {std::to_string(lo), std::to_string(hi)});
  }
  return Translations::getOr("shop_won_thread_plain", "New thread");
}

// l.items refers to the member vector itself, so comparing its address with that of Threads tells
// which half won. That and the index are kept for UseWonPrize, which may run much later.
void KiteSelection::winPrize(List l) {
  int i = nextLocked(l);
  if (i < 0) return;  // everything owned: nothing to give, nothing shown
  prefs::setInt(prefs::indexed(l.prefix, i), 1);
  refresh(l);
  // One card says it all: the purchase message would wait under it and take the next tap.
  wonThread_ = &l.items == &Threads;
  wonIndex_ = i;
  if (WinText) WinText->text = prizeWords(wonThread_, i);
  show(KiteWinPanel, true);
  if (WinImgToShow) {
    if (auto* picture = l.items[i]->get<eng::Image>()) WinImgToShow->picture = picture->picture;
  }
}

void KiteSelection::SpinWheelKitePurchase() { winPrize(kiteList()); }

void KiteSelection::SpinWheelThreadPurchase() { winPrize(threadList()); }

// Before any win wonIndex_ is -1, and the call only closes the card.
void KiteSelection::UseWonPrize() {
  if (wonIndex_ >= 0) select(wonThread_ ? threadList() : kiteList(), wonIndex_);
  show(KiteWinPanel, false);
}

void KiteSelection::KiteOkPress() {
  show(kitePurchasedMenu, false);
  show(notEnoughMenu, false);
}

void KiteSelection::IndianFighterMenu() {
  // Called before the panels are set, so the states given below have the last word.
  if (ShopHost* m = sceneMenu(gameObject())) m->ShopBackPress();
  show(KitesPanel, true);
  show(ThreadShop, false);
  show(ShopParent, false);
}

void KiteSelection::ThreadButtonPress() {
  show(KitesPanel, false);
  if (ShopHost* m = sceneMenu(gameObject())) m->ShopBackPress();
  show(ThreadShop, true);
  show(ShopParent, false);
}

void KiteSelection::BackToMenu() {
  show(KitesPanel, false);
  show(ThreadShop, false);
  show(kitePurchasedMenu, false);
  show(ThreadPurchaseMenu, false);
  show(mainMenu, true);
  show(parentShop, false);
}
