// The menu's shops and lucky wheel. Sections:
//   the shop panel: landing, kite list (pages of cards), thread list, its messages
//   the lucky wheel panel and the prize panel
//   the gem shop and its not-enough panel
//   the ways in from the top bar
#include "scenes/MenuShop.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "frontend/MainMenu.h"
#include "frontend/WheelWords.h"
#include "match/PlayerHealth.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Widgets.h"
#include "progress/KiteSelection.h"
#include "progress/ShopManager.h"
#include "progress/SpinWheel.h"
#include "progress/Wallet.h"
#include "scenes/Content.h"
#include "scenes/Languages.h"
#include "scenes/Palette.h"

namespace kites {

namespace {

using eng::Align;
using eng::Engine;
using eng::GameObject;
using eng::Vec2;
using namespace menuui;

constexpr float kShopW = 1080, kShopH = 610;
constexpr float kListTop = 76;  // lists sit under the shop's title row
// Measured from the shop box. Buttons that are children of a list subtract kListTop, so 524
// becomes 448 there and they line up with BACK, which belongs to the box.
constexpr float kFootY = 524;   // the row of BACK, the pages and the way back to the landing

void hide(GameObject* o) { o->setActive(false); }

// A message that sounds as it comes up.
void soundOnShow(GameObject* panel, const char* clip) {
  // Goes on the backdrop, the object that is switched on, so the clip plays at every showing
  // without the opener doing anything.
  auto& s = panel->add<eng::AudioSource>();
  s.clip = clip;
  s.playOnEnable = true;
}

// The pieces the build functions share. It is a local of buildMenuShop, so handlers copy the
// single pointers they need and must not capture a Parts by reference.
struct Parts {
  GameObject* canvas = nullptr;
  GameObject* topBar = nullptr;
  MainMenu* menu = nullptr;
  KiteSelection* shop = nullptr;
  SpinWheel* wheel = nullptr;
  eng::AudioSource* click = nullptr;  // the menu's button click, when the scene has one
  // Panels that buttons built before them open: filled in as they are built.
  struct Panels {
    // Null until buildWheel and buildGemShop have run, although buildDoors and buildShopPanel hand
    // out openers before that.
    GameObject* wheel = nullptr;
    GameObject* gemShop = nullptr;
  };
  // Shared, because the openers outlive Parts: each holds a copy of this pointer, which keeps the
  // struct alive and lets them see panels filled in later.
  std::shared_ptr<Panels> panels = std::make_shared<Panels>();
  // The panel is read at the press and not when the handler is made; copying q->wheel here would
  // freeze the null it has at that time. There is no null test, so the panel must be built before
  // a finger can reach the button.
  std::function<void()> openWheel() const {
    return [q = panels] { q->wheel->setActive(true); };
  }
  std::function<void()> openGemShop() const {
    return [q = panels] { q->gemShop->setActive(true); };
  }
};

// ---- the shop panel ----

// A price row: the currency's icon and the amount.
void priceRow(Engine& e, GameObject* parent, const char* icon, int32_t price, Vec2 pos,
              float width) {
  // The icon takes 30 and the gap 6, so the amount starts at 36 and a width of 120 leaves it 84.
  // It is 38 high against the icon's 30, and raising it by 4 centres the two on each other.
  ui::image(e, parent, "PriceIcon", {icon}, pos, {30, 30});
  ui::label(e, parent, "Price", std::to_string(price), {pos.x + 36, pos.y - 4}, {width - 36, 38},
            28, Align::kLeft, palette::kGold);
}

// One card of a list: a button that selects the item, the item's picture, and the lock
// overlay as its first child with the price and the two ways to unlock, finger-sized
// along the card's foot: side by side, or one over the other on a narrow card.
GameObject* itemCard(Engine& e, GameObject* parent, const std::string& name,
                     const eng::Picture& picture, Vec2 pos, Vec2 size, Vec2 picPos, float picSide,
                     std::function<void()> select, const char* icon, int32_t price,
                     const std::string& buyName, std::function<void()> buy,
                     const std::string& videoName, std::function<void()> video, bool stacked) {
  auto& card = ui::button(e, parent, name, "", pos, size, std::move(select), kCard);
  card.setEnabled(false);  // until owned; the shop's refresh turns it on
  GameObject* item = &card.gameObject();
  // The image is a component of the card itself and not a child, so its position is in the
  // parent's space and needs the card's own added. The kite card at {208, 226} with picPos {58, 6}
  // draws its picture at {266, 232}. Children such as the lock start from the card's corner
  // instead.
  auto& pic = item->add<eng::Image>();
  pic.picture = picture;
  pic.pos = pos + picPos;
  pic.size = {picSide, picSide};

  // Must stay the first child made here. Whatever a caller adds to the returned card, like a
  // thread's health, comes after it and so draws over the shade.
  GameObject* lock = &ui::panel(e, item, "Lock", {0, 0}, size, kLockShade).gameObject();
  // Centred on the card's width and on the picture's height: a 196 wide card with an 80 picture at
  // y 6 puts it at {72, 20}.
  ui::image(e, lock, "LockIcon", {"icon_lock"}, {(size.x - 52) / 2, picPos.y + (picSide - 52) / 2},
            {52, 52});
  constexpr float kH = eng::kFingerUnits, kGap = 6;
  // Three gaps: left, middle and right. A 196 wide card gives buttons 89 wide, at 6 and 101, and
  // the second ends 6 short of the edge.
  const float half = (size.x - 3 * kGap) / 2;
  // Stacked, BUY is the upper button and VIDEO takes the foot; side by side, both stand on the
  // foot line and VIDEO reuses BUY's y.
  const Vec2 buyAt =
      stacked ? Vec2{kGap, size.y - 2 * (kH + kGap)} : Vec2{kGap, size.y - kH - kGap};
  const Vec2 videoAt = stacked ? Vec2{kGap, size.y - kH - kGap} : Vec2{2 * kGap + half, buyAt.y};
  const Vec2 buttonSize = stacked ? Vec2{size.x - 2 * kGap, kH} : Vec2{half, kH};
  // Hung from the BUY button, so the price keeps its place above the buttons in both layouts: the
  // row starts 34 higher, and its 30 high icon ends 4 short of them.
  priceRow(e, lock, icon, price, {(size.x - 110) / 2, buyAt.y - 34}, 120);
  auto& b = keyed(ui::button(e, lock, buyName, "BUY", buyAt, buttonSize, std::move(buy), kGreen),
                  "shop_buy");
  b.fontSize = 22;
  auto& v = keyed(ui::button(e, lock, videoName, "VIDEO", videoAt, buttonSize, std::move(video),
                             palette::kButtonAlt),
                  "shop_video");
  v.fontSize = 20;
  // The card's own object, with the button, picture and lock on it; the lists store it under the
  // item's number.
  return item;
}

// Pages of cards with buttons to turn them; returns the pages.
void pageTurner(Engine& e, GameObject* list, std::vector<GameObject*> pages, float y) {
  // A single page needs no counter or arrows. This also keeps the upper limit of the clamp below
  // at 1 or more.
  if (pages.size() < 2) return;
  constexpr float kH = eng::kFingerUnits;
  auto& counter = ui::label(e, list, "PageText", "1 / " + std::to_string(pages.size()), {480, y},
                            {120, kH}, 30);
  // Copied into both arrow buttons, so it holds the page list by value; `counter` is a reference
  // to the label in the scene and stays good after this returns. There is no stored page number:
  // the page that is switched on is the state, so one must be on from the start.
  auto turn = [pages, &counter](int step) {
    int shown = 0;
    for (size_t i = 0; i < pages.size(); ++i)
      if (pages[i]->activeSelf()) shown = static_cast<int>(i);
    // Stops at the ends instead of wrapping: with three pages, a step on from index 2 gives 3 and
    // is held at 2, and a step back from 0 stays at 0.
    int next = std::clamp(shown + step, 0, static_cast<int>(pages.size()) - 1);
    for (size_t i = 0; i < pages.size(); ++i) pages[i]->setActive(static_cast<int>(i) == next);
    counter.text = std::to_string(next + 1) + " / " + std::to_string(pages.size());
  };
  bigButton(
      e, list, "PreviousPage", "<", {360, y}, {110, kH}, [turn] { turn(-1); }, palette::kButtonAlt,
      40);
  bigButton(
      e, list, "NextPage", ">", {610, y}, {110, kH}, [turn] { turn(1); }, palette::kButtonAlt, 40);
}

// Fills the shop's kite list and prices and lays the cards out in pages of ten. Buying and
// choosing go to the shop by number, while unlocking by video goes through the menu.
void buildKiteList(Engine& e, Parts& p, GameObject* box) {
  KiteSelection* shop = p.shop;
  MainMenu* menu = p.menu;
  auto& list =
      ui::panel(e, box, "KitesPanel", {0, kListTop}, {kShopW, kShopH - kListTop}, kClear, false);
  // Set before the pages are made, as they and the page turner use it as their parent.
  shop->KitesPanel = &list.gameObject();
  constexpr int kColumns = 5, kRows = 2, kPerPage = kColumns * kRows;
  constexpr float kCardW = 196, kCardH = 214, kGap = 12;
  const auto& pictures = content::kitePictures();
  const auto& prices = content::kitePrices();
  std::vector<GameObject*> pages;
  const int count = static_cast<int>(pictures.size());
  // Runs until every picture has a card: 23 pictures would give three pages, the last with three
  // cards. No pictures means no pages, and pageTurner then adds nothing.
  for (int page = 0; page * kPerPage < count; ++page) {
    // Five cards and four gaps take 1028, so a page starts at 26. Two rows take 440, which from y
    // 4 ends at 444, just above the foot row at 448; a taller card would run into it. The last
    // argument leaves the first page alone switched on.
    GameObject* pagePanel =
        &ui::panel(e, shop->KitesPanel, "KitePage" + std::to_string(page),
                   {(kShopW - (kColumns * kCardW + (kColumns - 1) * kGap)) / 2, 4},
                   {kColumns * kCardW + (kColumns - 1) * kGap, kRows * kCardH + kGap}, kClear,
                   page == 0)
             .gameObject();
    pages.push_back(pagePanel);
    for (int k = 0; k < kPerPage && page * kPerPage + k < count; ++k) {
      // The number across all pages, where k counts within one. Kite 13 is k 3 of page 1 and
      // stands in the first row, fourth column.
      const int i = page * kPerPage + k;
      Vec2 pos{(kCardW + kGap) * (k % kColumns), (kCardH + kGap) * (k / kColumns)};
      // Pushed in number order, so kites[i], kitePrice[i] and the i in the handlers mean the same
      // kite. prices[i] is read unchecked: the price table needs an entry for each picture.
      shop->kites.push_back(itemCard(
          e, pagePanel, "Kite" + std::to_string(i), pictures[i], pos, {kCardW, kCardH}, {58, 6}, 80,
          [shop, i] { shop->Kite(i); }, "icon_coin", prices[i], "KitePurchase",
          [shop, i] { shop->KitePurchase(i); }, "KitePurchaseAd",
          [menu, i] { menu->KitePurchaseAd(i); }, false));
    }
  }
  shop->kitePrice = prices;
  pageTurner(e, shop->KitesPanel, pages, kFootY - kListTop);
}

// The same job as the kite list in a single row without pages, sold for gems. The cards are too
// narrow for two buttons side by side, so they're stacked.
void buildThreadList(Engine& e, Parts& p, GameObject* box) {
  KiteSelection* shop = p.shop;
  MainMenu* menu = p.menu;
  auto& list =
      ui::panel(e, box, "ThreadShop", {0, kListTop}, {kShopW, kShopH - kListTop}, kClear, false);
  shop->ThreadShop = &list.gameObject();
  // Cards start at y 44, under the hint, and their 404 ends at 448, exactly where the foot row
  // begins.
  constexpr float kCardW = 164, kCardH = 404, kGap = 12;
  const auto& pictures = content::threadPictures();
  const auto& prices = content::threadPrices();
  // Centres the row. Six cards take 1044 and start at 18; a seventh would need 1220, more than the
  // shop's 1080, so a longer table calls for narrower cards or pages.
  const float left = (kShopW - (kCardW * pictures.size() + kGap * (pictures.size() - 1))) / 2;
  keyed(ui::label(e, shop->ThreadShop, "Hint", "A stronger thread gives you more health in a fight",
                  {0, 0}, {kShopW, 40}, 26),
        "shop_a_stronger_thread_gives_you");
  for (size_t t = 0; t < pictures.size(); ++t) {
    const int i = static_cast<int>(t);
    GameObject* item = itemCard(
        e, shop->ThreadShop, "Thread" + std::to_string(i), pictures[t],
        {left + (kCardW + kGap) * i, 44}, {kCardW, kCardH}, {32, 8}, 100,
        [shop, i] { shop->Thread(i); }, "icon_gem", prices[t], "ThreadPurchase",
        [shop, i] { shop->ThreadPurchase(i); }, "ThreadPurchaseAd",
        [menu, i] { menu->ThreadPurchaseAd(i); }, true);
    // Health the thread gives in a fight: the same table the match draws from.
    const auto [lo, hi] = PlayerHealth::healthRange(i);
    keyed(ui::label(e, item, "HealthTitle", "HEALTH", {0, 110}, {kCardW, 28}, 22), "shop_health");
    // The range's upper end is not itself reached, so the label shows one less: a range of 100 to
    // 121 reads "100-120".
    ui::label(e, item, "Health", std::to_string(lo) + "-" + std::to_string(hi - 1), {0, 136},
              {kCardW, 36}, 30, Align::kCenter, palette::kGold);
    shop->Threads.push_back(item);
  }
  shop->ThreadPrice = prices;
  // Stores the same inclusive pairs as the card labels, in thread order, so threadHealth[t]
  // matches Threads[t].
  for (size_t t = 0; t < pictures.size(); ++t) {
    const auto [lo, hi] = PlayerHealth::healthRange(static_cast<int32_t>(t));
    shop->threadHealth.emplace_back(lo, hi - 1);
  }
}

// Returns a recipe, not an object: nothing is in the scene until build is run, and each run makes
// a fresh mark. The negative position lets the mark overhang a corner.
eng::Template checkMark() {
  eng::Template t;
  t.name = "Check";
  t.build = [](Engine& e) {
    GameObject* o = e.create("Check");
    auto& i = o->add<eng::Image>();
    i.picture = {"icon_check"};
    i.pos = {-10, -10};
    i.size = {48, 48};
    return o;
  };
  return t;
}

// Builds the shop's frame, landing and both lists, and hands the pieces to MainMenu and
// KiteSelection. menu->mainMenu is copied here, so it must be set before the shop is built.
void buildShopPanel(Engine& e, Parts& p) {
  MainMenu* menu = p.menu;
  KiteSelection* shop = p.shop;
  // Shown in the scene like the loading screen; the menu's start hides both.
  auto& outer = dialogPanel(e, p.canvas, "shopMenu", {100, 96}, {kShopW, kShopH});
  menu->shopMenu = &outer.gameObject();
  shop->parentShop = menu->shopMenu;
  shop->mainMenu = menu->mainMenu;
  shop->checkPrefab = checkMark();
  GameObject* box = menu->shopMenu;
  // From 280 to 800, between the gem balance, which ends at 266, and the coin icon at 820.
  keyed(ui::label(e, box, "Title", "SHOP", {280, 14}, {kShopW - 560, 60}, 44), "shop_shop");
  // Both balances: kites sell for coins, threads for gems.
  ui::image(e, box, "GemIcon", {"icon_gem"}, {30, 20}, {48, 48});
  // The gem label is registered with the Wallet, whereas the coin label is handed to the shop as
  // coinText; a change to how balances are displayed has to cover both.
  Wallet::show(Wallet::kGems, &ui::label(e, box, "gemText", "0", {86, 18}, {180, 52}, 36,
                                         Align::kLeft, palette::kGold));
  ui::image(e, box, "CoinIcon", {"icon_coin"}, {820, 20}, {48, 48});
  shop->coinText =
      &ui::label(e, box, "coinText", "0", {876, 18}, {180, 52}, 36, Align::kLeft, palette::kGold);

  // Landing: the two lists, the gem shop and the wheel.
  auto& landing = ui::panel(e, box, "ShopParent", {40, 90}, {1000, 400}, kClear);
  shop->ShopParent = &landing.gameObject();
  struct Door {
    const char* name;
    const char* caption;
    const char* key;
    const char* picture;
    std::function<void()> open;
  };
  // The last two openers are made before their panels exist, which works because they look the
  // panel up when pressed.
  const std::vector<Door> doors = {
      {"KitesButton", "KITES", "shop_kites", "kite_7", [shop] { shop->IndianFighterMenu(); }},
      {"ThreadsButton", "THREADS", "shop_threads", "thread_5",
       [shop] { shop->ThreadButtonPress(); }},
      {"GemShopPress", "GEM SHOP", "shop_gem_shop", "icon_gem", p.openGemShop()},
      {"LuckySpinPress", "LUCKY SPIN", "shop_lucky_spin", "icon_spin", p.openWheel()},
  };
  // Doors are 230 wide at steps of 250, so four of them run from 10 to 990 in the 1000 wide
  // landing. A fifth wouldn't fit.
  for (size_t i = 0; i < doors.size(); ++i) {
    auto& b = ui::button(e, shop->ShopParent, doors[i].name, "", {10 + 250.0f * i, 20}, {230, 330},
                         doors[i].open, kCard);
    ui::image(e, &b.gameObject(), "Picture", {doors[i].picture}, {35, 30}, {160, 160});
    keyed(ui::label(e, &b.gameObject(), "Text", doors[i].caption, {0, 232}, {230, 60}, 34),
          doors[i].key);
  }
  // Found by name, so these strings must match the first two entries of `doors`.
  shop->KitesButton = shop->ShopParent->findChild("KitesButton");
  shop->ThreadsButton = shop->ShopParent->findChild("ThreadsButton");

  // Both lists must exist before the loop below, which hangs a button on each and ties the back
  // key to it.
  buildKiteList(e, p, box);
  buildThreadList(e, p, box);
  // A child of the box and not of the landing, so it stays in view over the lists too. It leaves
  // the shop altogether, unlike the SHOP button of a list.
  ui::closesOnBack(
      box, &keyed(bigButton(
                      e, box, "MainMenuPress", "BACK", {30, kFootY}, {190, eng::kFingerUnits},
                      [menu] { menu->MainMenuPress(); }, kRed, 30),
                  "shop_back"));
  // From a list back to the landing.
  for (GameObject* list : {shop->KitesPanel, shop->ThreadShop}) {
    auto& landing = keyed(
        bigButton(
            e, list, "ShopLanding", "SHOP", {860, kFootY - kListTop}, {190, eng::kFingerUnits},
            [shop] {
              // Hides both lists whichever one is open, so one handler serves either button.
              hide(shop->KitesPanel);
              hide(shop->ThreadShop);
              shop->ShopParent->setActive(true);
            },
            palette::kButtonAlt, 30),
        "shop_shop");
    // With a list up the back key goes to the landing; from the landing it leaves the shop through
    // BACK.
    ui::closesOnBack(list, &landing);
  }
}

// ---- the lucky wheel ----

// The words on the wheel's segments, in prizeAt's order: a big line (a number, or a key)
// and a small one (a key), dark on the pale yellow segment and white elsewhere.
void addWheelWords(Engine& e, eng::Button& wheel) {
  // A null bigKey marks text that is the same in every language, such as "500" or "+1". smallKey
  // has no such case and must be given.
  struct Words {
    const char* big;
    const char* bigKey;
    const char* small;
    const char* smallKey;
    bool pale;
  };
  // Entry n labels segment n, so a change to the prizes in SpinWheel::prizeAt has to be made here
  // and in the wheel's picture as well, or the wheel would promise something other than it pays.
  static const Words kWords[] = {
      {"50", nullptr, "COINS", "wheel_coins", true},
      {"+1", nullptr, "SPIN", "wheel_spin", false},
      {"NO", "wheel_no_luck_1", "LUCK", "wheel_no_luck_2", false},
      {"500", nullptr, "COINS", "wheel_coins", false},
      {"200", nullptr, "COINS", "wheel_coins", false},
      {"NEW", "wheel_new_kite_1", "KITE", "wheel_new_kite_2", false},
      {"100", nullptr, "COINS", "wheel_coins", false},
      {"NEW", "wheel_new_thread_1", "THREAD", "wheel_new_thread_2", false},
  };
  // The component and its labels belong to the wheel button's own object.
  auto& words = wheel.gameObject().add<WheelWords>();
  words.wheel = &wheel;
  int k = 0;
  for (const Words& wd : kWords) {
    const std::string n = std::to_string(k++);
    WheelWords::Segment seg;
    // Both labels are made at {0, 0}; their real places come from words.place() at the end.
    seg.big = &ui::label(e, &wheel.gameObject(), "Word" + n, wd.big, {0, 0}, {124, 54}, 46);
    seg.small = &ui::label(e, &wheel.gameObject(), "Unit" + n, wd.small, {0, 0}, {90, 30}, 23);
    if (wd.bigKey) keyed(*seg.big, wd.bigKey);
    keyed(*seg.small, wd.smallKey);
    if (wd.pale) {
      // The outline goes together with the light ink: on the pale segment the words are dark and
      // are drawn without it.
      seg.ink = eng::Color::rgb(0x5d4037);
      seg.big->outline = seg.small->outline = false;
    }
    words.segments.push_back(seg);
  }
  // Last, once every segment has been pushed, since it works on the filled list.
  words.place();
}

// Builds the wheel panel and connects it to the SpinWheel component, which is given the button,
// the spin counter, the sounds and the controls to manage.
void buildWheel(Engine& e, Parts& p) {
  MainMenu* menu = p.menu;
  SpinWheel* wheel = p.wheel;
  GameObject* backdrop = nullptr;
  // Under the top bar, so the balances and spins stay in sight while it turns.
  GameObject* box = &modal(e, p.canvas, "SpinWheelPanel", {960, 620}, &backdrop, 80).gameObject();
  // From here on the openers handed out earlier have a panel to show.
  p.panels->wheel = backdrop;
  keyed(ui::label(e, box, "Title", "LUCKY SPIN", {500, 24}, {420, 60}, 44), "shop_lucky_spin");

  // The painted segments follow SpinWheel::prizeAt: the segment under the pointer at
  // angle a is the one painted a degrees clockwise from the top.
  auto& w = ui::button(
      e, box, "SpinWheelButton", "", {40, 50}, {520, 520}, [wheel] { wheel->StartSpin(); },
      palette::kText);
  w.picture = {"wheel"};
  wheel->SpinWheelButton = &w;
  addWheelWords(e, w);
  // Two sources on one object, told apart by the order they are added: keep the loop first.
  w.gameObject().add<eng::AudioSource>();  // the turning loop
  w.gameObject().add<eng::AudioSource>();  // prizes
  wheel->spinWheelSounds = {"wheel_spin", "prize", "coin"};
  // A child of the box and not of the wheel, so it stands still while the wheel turns. Its middle,
  // 270 + 30, is the wheel's centre, 40 + 260, and being made later it draws over the rim.
  ui::image(e, box, "Pointer", {"wheel_pointer"}, {270, 26}, {60, 76});

  keyed(ui::label(e, box, "SpinsTitle", "SPINS LEFT", {600, 110}, {320, 44}, 30),
        "shop_spins_left");
  wheel->SpinLeftText = &ui::label(e, box, "SpinLeftText", "0", {600, 156}, {320, 76}, 64,
                                   Align::kCenter, palette::kGold);
  auto& spin = keyed(bigButton(
                         e, box, "StartSpin", "SPIN", {620, 250}, {280, 96},
                         [wheel] { wheel->StartSpin(); }, kGreen, 48),
                     "shop_spin");
  // The wheel's face starts a spin as well; this button is listed separately as a control for
  // SpinWheel to manage.
  wheel->spinControls.push_back(&spin);
  keyed(bigButton(e, box, "BuySpins", "BUY SPINS", {620, 366}, {280, 76}, p.openGemShop(),
                  palette::kButton, 30),
        "shop_buy_spins");
  keyed(bigButton(
            e, box, "SpinWheelAd", "FREE SPIN VIDEO", {620, 458}, {280, 76},
            [menu] { menu->SpinWheelAd(); }, palette::kButtonAlt, 26),
        "shop_free_spin_video");
  auto& close = ui::button(
      e, box, "Close", "X", {960 - 92, 8}, {84, 84}, [backdrop] { backdrop->setActive(false); },
      kRed);
  // The back key works through this button, so blocking the button holds the back key too.
  wheel->blockWhileSpinning.push_back(&close);
  ui::closesOnBack(backdrop, &close);  // not while it turns: the prize comes first
}

// ---- the gem shop ----

void buildGemShop(Engine& e, Parts& p) {
  MainMenu* menu = p.menu;
  GameObject* backdrop = nullptr;
  GameObject* box = &modal(e, p.canvas, "GemShop", {1080, 600}, &backdrop, 80).gameObject();
  p.panels->gemShop = backdrop;
  auto& manager = backdrop->add<ShopManager>();
  manager.MenuScript = menu;
  keyed(ui::label(e, box, "Title", "GEM SHOP", {0, 18}, {1080, 60}, 44), "shop_gem_shop");
  ui::closesOnBack(backdrop, &ui::button(
                                 e, box, "Close", "X", {1080 - 92, 8}, {84, 84},
                                 [backdrop] { backdrop->setActive(false); }, kRed));

  // One offer. `name` names the buy button, and with "Card" added, the panel behind it.
  struct Card {
    std::string name;
    const char* icon;
    std::string amount;
    std::string amountKey;  // empty for a plain number
    int32_t price;
    std::function<void()> buy;
  };
  ShopManager* shop = &manager;
  // Prices are read from ShopManager's offers and not typed again, so the cards follow a change
  // made there.
  std::vector<Card> spins = {
      {"Buy1LuckySpin", "icon_spin", "1 SPIN", "shop_one_spin", ShopManager::kOneSpin.price,
       [shop] { shop->Buy1LuckySpin(); }},
      {"Buy3LuckySpin", "icon_spin", "3 SPINS", "shop_three_spins", ShopManager::kThreeSpins.price,
       [shop] { shop->Buy3LuckySpin(); }},
  };
  // One card for each coin pack; the handler keeps its own copy of i, the pack's number. The
  // amount is a plain number, so its key stays empty.
  std::vector<Card> coins;
  for (int i = 0; i < ShopManager::kCoinPacks; ++i)
    coins.push_back({"BuyCoinsWithGem(" + std::to_string(i) + ")", "icon_coin",
                     std::to_string(ShopManager::kCoinPack[i].coins), "",
                     ShopManager::kCoinPack[i].price, [shop, i] { shop->BuyCoinsWithGem(i); }});

  constexpr float kCardW = 184, kCardH = 210, kGap = 20;
  // Captures by reference, which is fine as it is called twice below and never stored.
  auto row = [&](const std::vector<Card>& cards, float y, const char* title, const char* key) {
    keyed(ui::label(e, box, std::string(title) + "Title", title, {0, y}, {1080, 36}, 28), key);
    // Centres the cards: two of them take 388 and start at 346.
    const float left = (1080 - (kCardW * cards.size() + kGap * (cards.size() - 1))) / 2;
    for (size_t i = 0; i < cards.size(); ++i) {
      const Card& c = cards[i];
      GameObject* card = &ui::panel(e, box, c.name + "Card", {left + (kCardW + kGap) * i, y + 40},
                                    {kCardW, kCardH}, kOfferCard)
                              .gameObject();
      ui::image(e, card, "Icon", {c.icon}, {56, 8}, {72, 72});
      auto& amount = ui::label(e, card, "Amount", c.amount, {0, 82}, {kCardW, 40}, 30,
                               Align::kCenter, palette::kButton);
      if (!c.amountKey.empty()) keyed(amount, c.amountKey);
      // A child of the box like the card, not of the card, so the card's offset is repeated: 12 in
      // from its side and 124 down. It is 160 by 82 and ends 4 above the card's foot. Move the
      // card and this must move with it.
      auto& b = bigButton(e, box, c.name, std::to_string(c.price),
                          {left + (kCardW + kGap) * i + 12, y + 40 + 124}, {kCardW - 24, 82}, c.buy,
                          kGreen, 30);
      ui::image(e, &b.gameObject(), "GemIcon", {"icon_gem"}, {12, 24}, {34, 34});
    }
  };
  // A row takes 250 from its title to the foot of its cards: the first runs from 84 to 334, the
  // second from 344 to 594, just inside the 600 high box.
  row(spins, 84, "LUCKY SPINS", "shop_lucky_spins");
  row(coins, 344, "COINS", "shop_coins");

  // `backdrop` is reused for the message. The gem shop's close handler captured its value earlier,
  // so it still hides the gem shop.
  GameObject* poorBox =
      &modal(e, p.canvas, "NotEnoughGemsPanel", {560, 260}, &backdrop).gameObject();
  manager.NotEnoughGemsPanel = backdrop;
  soundOnShow(backdrop, "click");
  keyed(ui::label(e, poorBox, "Text", "Not enough gems", {0, 40}, {560, 70}, 38),
        "shop_not_enough_gems");
  ui::closesOnBack(backdrop, &keyed(bigButton(
                                        e, poorBox, "Close", "OK", {180, 160}, {200, 72},
                                        [menu, backdrop] {
                                          // Hides this message and leaves the gem shop under it
                                          // open.
                                          backdrop->setActive(false);
                                          menu->DestroyRectangleBanner();
                                        },
                                        kGreen),
                                    "shop_ok"));
}

// ---- the ways in from the top bar ----

// The shop's messages cover the whole screen, above the shop and above the wheel and the
// gem shop, whose prizes and purchases raise them too; built last so that they draw and
// take fingers on top, with the wheel's prize over the message it comes with.
void buildShopMessages(Engine& e, Parts& p) {
  // One `backdrop` variable serves all four panels, so each must be stored in its shop field
  // before the next modal() call overwrites it.
  MainMenu* menu = p.menu;
  KiteSelection* shop = p.shop;
  GameObject* backdrop = nullptr;
  auto& poor = modal(e, p.canvas, "notEnoughMenu", {560, 260}, &backdrop);
  shop->notEnoughMenu = backdrop;
  soundOnShow(backdrop, "click");
  keyed(
      ui::label(e, &poor.gameObject(), "Text", "Not enough coins or gems", {0, 40}, {560, 70}, 34),
      "shop_not_enough_coins_or_gems");
  // Closing goes through the menu and not through a plain hide, so whatever else the menu does on
  // OK happens for the back key too.
  ui::closesOnBack(backdrop, &keyed(bigButton(
                                        e, &poor.gameObject(), "notEnoughOkPress", "OK", {180, 160},
                                        {200, 72}, [menu] { menu->notEnoughOkPress(); }, kGreen),
                                    "shop_ok"));

  auto& kite = modal(e, p.canvas, "kitePurchasedMenu", {560, 260}, &backdrop);
  shop->kitePurchasedMenu = backdrop;
  soundOnShow(backdrop, "coin");
  keyed(ui::label(e, &kite.gameObject(), "Text", "Kite unlocked!", {0, 30}, {560, 60}, 38),
        "shop_kite_unlocked");
  keyed(ui::label(e, &kite.gameObject(), "Hint", "Tap it in the list to fly it", {0, 90}, {560, 44},
                  26),
        "shop_tap_it_in_the_list_to_fly_it");
  // The kite and the thread message share this menu handler, so a change to PurchaseOKPRess
  // affects both.
  ui::closesOnBack(backdrop, &keyed(bigButton(
                                        e, &kite.gameObject(), "PurchaseOKPRess", "OK", {180, 160},
                                        {200, 72}, [menu] { menu->PurchaseOKPRess(); }, kGreen),
                                    "shop_ok"));

  auto& thread = modal(e, p.canvas, "ThreadPurchaseMenu", {560, 260}, &backdrop);
  shop->ThreadPurchaseMenu = backdrop;
  soundOnShow(backdrop, "coin");
  keyed(ui::label(e, &thread.gameObject(), "Text", "Thread unlocked!", {0, 30}, {560, 60}, 38),
        "shop_thread_unlocked");
  keyed(ui::label(e, &thread.gameObject(), "Hint", "Tap it in the list to fly with it", {0, 90},
                  {560, 44}, 26),
        "shop_tap_it_in_the_list_to_fly_wi");
  ui::closesOnBack(
      backdrop, &keyed(bigButton(
                           e, &thread.gameObject(), "PurchaseOKPRess", "OK", {180, 160}, {200, 72},
                           [menu] { menu->PurchaseOKPRess(); }, kGreen),
                       "shop_ok"));

  // A kite or thread won on the wheel.
  GameObject* win = &modal(e, p.canvas, "KiteWinPanel", {600, 440}, &backdrop).gameObject();
  shop->KiteWinPanel = backdrop;
  keyed(ui::label(e, win, "Title", "YOU WON!", {0, 24}, {600, 60}, 46, Align::kCenter,
                  palette::kGold),
        "shop_you_won");
  // Picture and text start empty: the prize isn't known until the wheel stops, so the shop gets
  // pointers to both.
  shop->WinImgToShow = &ui::image(e, win, "WinImgToShow", {}, {225, 90}, {150, 150});
  shop->WinText = &ui::label(e, win, "WinText", "", {20, 250}, {560, 50}, 32);
  eng::AudioSource* click = p.click;
  keyed(bigButton(
            e, win, "UseWonPrize", "USE IT NOW", {40, 330}, {250, 80},
            [shop, click] {
              // Played by hand, and before the action. The source is missing when the scene had no
              // MenuSounds at build time; the button then works silently.
              if (click) click->play();
              shop->UseWonPrize();
            },
            palette::kButton, 28),
        "shop_use_it_now");
  ui::closesOnBack(backdrop, &keyed(bigButton(
                                        e, win, "Close", "GREAT", {310, 330}, {250, 80},
                                        [backdrop, click] {
                                          if (click) click->play();
                                          backdrop->setActive(false);
                                        },
                                        kGreen),
                                    "shop_great"));
}

void buildDoors(Engine& e, Parts& p) {
  // Clear buttons over the gem counter and the spin icon with its badge; the gems' "+",
  // the way to get more, comes with the rewards.
  ui::button(e, p.topBar, "GemShopButton", "", {336, 4}, {212, 82}, p.openGemShop(), kClear)
      .anchor = eng::Anchor::kTopLeft;
  // 270 wide to cover the icon, the badge and the words: the label starts at 100 and ends at 266.
  // Being clear, it changes the touch area and not the look.
  auto& spin =
      ui::button(e, p.topBar, "SpinWheelOpen", "", {636, 4}, {270, 72}, p.openWheel(), kClear);
  spin.anchor = eng::Anchor::kTopLeft;
  keyed(ui::label(e, &spin.gameObject(), "Text", "LUCKY SPIN", {100, 16}, {166, 40}, 26,
                  Align::kLeft),
        "shop_wheel_bar");
}

}  // namespace

// Entry point. The controller must already carry MainMenu and KiteSelection, as both are used
// unchecked; SpinWheel is added here, so calling this twice would add a second one.
void buildMenuShop(Engine& e, GameObject* canvas, GameObject* controller, GameObject* topBar) {
  Parts p;
  p.canvas = canvas;
  p.topBar = topBar;
  p.menu = controller->get<MainMenu>();
  p.shop = controller->get<KiteSelection>();
  p.wheel = &controller->add<SpinWheel>();
  // Taken once, so the prize panel's buttons click only if MenuSounds was made before this call.
  if (GameObject* sounds = e.findByPath("MenuSounds")) p.click = sounds->get<eng::AudioSource>();
  // Objects draw in the order they are made: the top bar's doors go under every panel.
  buildDoors(e, p);
  buildShopPanel(e, p);
  buildWheel(e, p);
  buildGemShop(e, p);
  buildShopMessages(e, p);
}

}  // namespace kites
