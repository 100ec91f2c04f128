// The menu scene (build index 0): the top bar with the balances, the name entry, the
// main panel, the level list, the shop's panels, the timed match's opponent draw and
// the dialogs, driven by the controller object's MainMenu and SetScore.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/AvatarRoulette.h"
#include "frontend/MainMenu.h"
#include "frontend/Music.h"
#include "platform/Engine.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Widgets.h"
#include "progress/GamePlayReward.h"
#include "progress/GiftReward.h"
#include "progress/KiteSelection.h"
#include "progress/PlayerName.h"
#include "progress/Prefs.h"
#include "progress/SetScore.h"
#include "scenes/Content.h"
#include "scenes/Languages.h"
#include "scenes/MenuContent.h"
#include "scenes/MenuFront.h"
#include "scenes/MenuLayout.h"
#include "scenes/MenuRewards.h"
#include "scenes/MenuShop.h"
#include "scenes/Palette.h"
#include "scenes/Scenes.h"
#include "scenes/ServiceObjects.h"
#include "scenes/UiBuild.h"
#include "services/AdsController.h"
#include "services/GameServices.h"

namespace kites {

namespace {

using eng::Align;
using eng::Engine;
using eng::GameObject;
using ui::Color;

using palette::kClear;
using palette::kDim;
using palette::kGold;
using palette::kGreen;
using palette::kGrey;
using palette::kRed;
using palette::kSky;
using palette::kTopBar;

constexpr float kW = eng::kCanvasWidth;
constexpr float kH = eng::kCanvasHeight;

void hide(GameObject* o) { o->setActive(false); }

// Builds the panel shown, as no visibility is passed. modal can rely on its hidden backdrop, while
// buildLevels, which has none, hides its box itself.
eng::Panel& dialogPanel(Engine& e, GameObject* parent, const std::string& name, eng::Vec2 pos,
                        eng::Vec2 size) {
  auto& p = ui::panel(e, parent, name, pos, size);
  p.picture = {"panel"};
  return p;
}

// A modal dialog: a dimmed full-screen backdrop (it also catches stray touches) with a
// centred box. Returns the box; the backdrop is its parent and starts hidden.
eng::Panel& modal(Engine& e, GameObject* parent, const std::string& name, eng::Vec2 boxSize,
                  GameObject** backdrop) {
  auto& dim = ui::panel(e, parent, name, {0, 0}, {kW, kH}, kDim, false);
  dim.fillsScreen = true;
  *backdrop = &dim.gameObject();
  // Centres the box on the canvas by leaving half of the spare width and height on each side.
  return dialogPanel(e, &dim.gameObject(), "Dialog", {(kW - boxSize.x) / 2, (kH - boxSize.y) / 2},
                     boxSize);
}

// The handler is moved into the button, so what it captures must outlive this call: the builders
// capture pointers and small values by copy, not their own locals by reference.
eng::Button& bigButton(Engine& e, GameObject* parent, const std::string& name,
                       const std::string& caption, eng::Vec2 pos, eng::Vec2 size,
                       std::function<void()> onClick, Color color = palette::kButton,
                       float fontSize = 34) {
  auto& b = ui::button(e, parent, name, caption, pos, size, std::move(onClick), color);
  b.picture = {"button"};
  b.fontSize = fontSize;
  return b;
}

// What the builders share. The pointers own nothing; buildMenuScene fills them in before the first
// builder runs, and the builders then hang their widgets on the components they point to.
struct MenuParts {
  GameObject* canvas = nullptr;
  MainMenu* menu = nullptr;
  SetScore* setScore = nullptr;
  KiteSelection* shop = nullptr;
};

// Hands the balance widgets to SetScore and MainMenu. The name "TopBar" is a contract: the rewards
// look it up as "Canvas/TopBar" and buildMenuScene finds it by name for the shop.
void buildTopBar(Engine& e, MenuParts& m) {
  // Along the screen's top edge; the balances hold to its left corner.
  // Tall enough for the finger-sized doors along it.
  auto& topBar = ui::panel(e, m.canvas, "TopBar", {0, 0}, {kW, 90}, kTopBar);
  topBar.anchor = eng::Anchor::kTop;
  GameObject* bar = &topBar.gameObject();
  // The bar's colour across a screen wider than the canvas, painted once.
  ui::panel(e, bar, "Bleed", {-kW, 0}, {3 * kW, 90}, kTopBar).touchable = false;
  // The strip above already covers this area, so the bar's own colour is cleared; otherwise the
  // two would be laid over each other.
  topBar.color = kClear;
  // Takes the base widget type, so it serves images and labels alike. A balance left out of it
  // would not hold to the left corner with the others.
  auto left = [](eng::Widget& w) -> eng::Widget& {
    w.anchor = eng::Anchor::kTopLeft;
    return w;
  };
  left(ui::image(e, bar, "CoinIcon", {"icon_coin"}, {24, 12}, {56, 56}));
  // Whatever its name says, this label stands beside the coin icon as one of the bar's balances.
  m.setScore->bestScoreLabel =
      &ui::label(e, bar, "bestScoreLabel", "0", {90, 12}, {220, 56}, 40, Align::kLeft, kGold);
  left(*m.setScore->bestScoreLabel);
  left(ui::image(e, bar, "GemIcon", {"icon_gem"}, {340, 12}, {56, 56}));
  // GamePlayReward is later given this same label. It ends at 552, where the rewards put their "+"
  // button.
  m.menu->GemsText =
      &ui::label(e, bar, "GemsText", "0", {406, 12}, {146, 56}, 40, Align::kLeft, kGold);
  left(*m.menu->GemsText);
  // Covers 640 to 696; the badge below starts at 684 and so overlaps the icon's right edge by 12.
  left(ui::image(e, bar, "SpinIcon", {"icon_spin"}, {640, 12}, {56, 56}));
  // The badge with the number of spins held; hidden while there are none.
  auto& badge = ui::panel(e, bar, "spinTextImg", {684, 4}, {40, 40}, kRed);
  badge.anchor = eng::Anchor::kTopLeft;
  ui::label(e, &badge.gameObject(), "Text", "0", {0, 0}, {40, 40}, 26);
  // MainMenu gets the badge's object, not its label; the number is the child named "Text".
  m.menu->spinTextImg = &badge.gameObject();
}

// The login panel is built hidden and handed to the menu. Its handlers go through the menu
// pointer, which lives on the controller object.
void buildLogin(Engine& e, MenuParts& m) {
  MainMenu* menu = m.menu;
  auto& login = ui::panel(e, m.canvas, "LoginMenu", {0, 0}, {kW, kH}, kSky, false);
  login.fillsScreen = true;
  menu->LoginMenu = &login.gameObject();
  GameObject* box = &dialogPanel(e, menu->LoginMenu, "Dialog", {190, 90}, {900, 580}).gameObject();
  keyed(ui::label(e, box, "Title", "ENTER YOUR NAME", {0, 24}, {900, 60}, 44),
        "menu_enter_your_name");
  // The length limit is set on the field itself, so a longer name cannot be typed in. "Your name"
  // is the field's hint, not a starting value.
  auto& field = keyed(ui::textField(e, box, "PlayerInputText", {200, 100}, {500, 72}, "Your name",
                                    kites::kMaxNameLength),
                      "menu_your_name");
  field.fontSize = 36;
  menu->PlayerInputText = &field;
  keyed(ui::label(e, box, "AvatarTitle", "Choose your avatar", {0, 196}, {900, 44}, 30),
        "menu_choose_your_avatar");

  const auto& avatars = content::avatars();
  constexpr float kCell = 104, kSide = 90, kTop = 256;
  // Centres the row in the 900 box. The last cell's gap of 14 is taken off first: six avatars take
  // 6 * 104 - 14 = 610, so the row starts at 145. Eight still fit with a start of 41; nine would
  // need 922 and run over the edges.
  const float left = (900 - (kCell * avatars.size() - (kCell - kSide))) / 2;
  // The frame marks the chosen avatar; drawn under the avatar buttons.
  auto& frame = ui::panel(e, box, "AvatarFrame", {0, kTop - 6}, {kSide + 12, kSide + 12}, kGold);
  // The frame is 12 larger than an avatar, so it starts 6 further left to show evenly around it.
  // With a row starting at 145, avatar 2 puts it at 145 + 208 - 6 = 347.
  auto placeFrame = [&frame, left](int i) { frame.pos.x = left + kCell * i - 6; };
  // The saved number may not fit the present list, for example after the list became shorter. A
  // negative or too large one puts the frame on avatar 0 instead of outside the row.
  int chosen = prefs::getInt(prefs::key::kPlayerAvatar);
  placeFrame(chosen >= 0 && chosen < static_cast<int>(avatars.size()) ? chosen : 0);
  for (size_t i = 0; i < avatars.size(); ++i) {
    // Each handler captures its own copy of the index, so a button keeps its number after the loop
    // has moved on.
    int index = static_cast<int>(i);
    auto& b = ui::button(
        e, box, "SelectPlayerAvatar(" + std::to_string(i) + ")", "", {left + kCell * index, kTop},
        {kSide, kSide},
        [menu, placeFrame, index] {
          // The frame is moved here by hand, because it was otherwise placed just once, from the
          // saved choice, when the panel was built.
          menu->SelectPlayerAvatar(index);
          placeFrame(index);
        },
        palette::kText);
    b.picture = avatars[i];
  }
  keyed(bigButton(
            e, box, "StartGame", "START", {300, 420}, {300, 96}, [menu] { menu->StartGame(); },
            kGreen, 42),
        "menu_start");
}

// The panel begins 80 below the canvas top and its children are placed from its own corner. It is
// built hidden, and other builders add buttons to it later through menu->mainMenu.
void buildMainPanel(Engine& e, MenuParts& m) {
  MainMenu* menu = m.menu;
  auto& main = ui::panel(e, m.canvas, "mainMenu", {0, 80}, {kW, kH - 80}, kClear, false);
  menu->mainMenu = &main.gameObject();
  GameObject* p = menu->mainMenu;
  ui::image(e, p, "Logo", {"logo"}, {440, 16}, {400, 170});

  keyed(bigButton(
            e, p, "GamePlayPress", "PLAY", {470, 200}, {340, 100},
            [menu] { menu->GamePlayPress(); }, palette::kButton, 48),
        "menu_play");
  keyed(bigButton(
            e, p, "StartOnlineMatch", "TIMED MATCH", {470, 320}, {340, 86},
            [menu] { menu->StartOnlineMatch(); }, palette::kButtonAlt, 36),
        "menu_timed_match");
  // Today's daily sky; plays offline too. The menu's click, looked up when pressed.
  auto& daily = keyed(bigButton(
                          e, p, "DailySky", "DAILY SKY", {kW - 40 - 210, 408}, {210, 76},
                          [menu] { menu->StartDailySky(); }, palette::kButtonAlt, 26),
                      "menu_daily_sky");
  // A second subscriber beside the one that starts the match. Both the object and its source are
  // checked, so without them the press is merely silent. The engine is captured by reference and
  // must outlive the button.
  daily.onClick.subscribe([&e] {
    if (GameObject* sounds = e.findByPath("MenuSounds"))
      if (auto* click = sounds->get<eng::AudioSource>()) click->play();
  });

  // Left column: the gift (MenuRewards) and the links.
  constexpr float kSideW = 210, kSideH = 76;
  // hideUnconfiguredLinks finds this button, "MoreGames" and "Fb" by name. Rename one here alone
  // and it stays visible even when its address is empty.
  keyed(bigButton(
            e, p, "RateUS", "RATE US", {40, 132}, {kSideW, kSideH}, [menu] { menu->RateUS(); },
            palette::kButtonAlt, 30),
        "menu_rate_us");
  keyed(bigButton(
            e, p, "MoreGames", "MORE GAMES", {40, 224}, {kSideW, kSideH},
            [menu] { menu->MoreGames(); }, palette::kButtonAlt, 28),
        "menu_more_games");
  keyed(bigButton(
            e, p, "Fb", "FOLLOW US", {40, 316}, {kSideW, kSideH}, [menu] { menu->Fb(); },
            palette::kButtonAlt, 28),
        "menu_follow_us");

  // Right column: the shop and quitting.
  keyed(bigButton(e, p, "ShopPress", "SHOP", {kW - 40 - kSideW, 40}, {kSideW, kSideH},
                  [menu] { menu->ShopPress(); }),
        "menu_shop");
  keyed(bigButton(
            e, p, "OpenExitPanel", "EXIT", {kW - 40 - kSideW, 316}, {kSideW, kSideH},
            [menu] { menu->OpenExitPanel(); }, kRed),
        "menu_exit");

  // Bottom row: the maker's other games.
  keyed(ui::label(e, p, "OtherGamesTitle", "More from us", {0, 440}, {kW, 40}, 28),
        "menu_more_from_us");
  using Op = void (MainMenu::*)();
  // Names paired with the menu method each button calls. Names and order match the list in
  // hideUnconfiguredLinks, where position i decides by otherGames[i], so the two lists must change
  // together.
  const std::vector<std::pair<const char*, Op>> others = {{"VeltroGames", &MainMenu::VeltroGames},
                                                          {"Ad1", &MainMenu::Ad1},
                                                          {"Ad2", &MainMenu::Ad2},
                                                          {"Ad3", &MainMenu::Ad3},
                                                          {"Ad4", &MainMenu::Ad4}};
  constexpr float kGameW = 180, kGap = 24;
  // Centres the row: five buttons of 180 and four gaps of 24 take 996, and half of the remaining
  // width goes to the left.
  const float left = (kW - (kGameW * others.size() + kGap * (others.size() - 1))) / 2;
  for (size_t i = 0; i < others.size(); ++i) {
    // Copied out of the list, because the vector is a local and the handler runs long after it is
    // gone.
    Op op = others[i].second;
    keyed(bigButton(
              e, p, others[i].first, "GAME " + std::to_string(i + 1),
              {left + (kGameW + kGap) * i, 492}, {kGameW, 90}, [menu, op] { (menu->*op)(); }, kGrey,
              28),
          "menu_game_n", {std::to_string(i + 1)});
  }
}

// Levels count from 0 in the code and from 1 on the buttons. Fills LevelWindows and LevelButtons
// of the menu, both in ascending order.
void buildLevels(Engine& e, MenuParts& m) {
  MainMenu* menu = m.menu;
  auto& levels = dialogPanel(e, m.canvas, "LevelsMenu", {100, 96}, {1080, 610});
  menu->LevelsMenu = &levels.gameObject();
  GameObject* box = menu->LevelsMenu;
  keyed(ui::label(e, box, "Title", "SELECT LEVEL", {0, 14}, {1080, 60}, 44), "menu_select_level");

  GameObject* windows = ui::node(e, box, "LevelWindows");
  constexpr int kPerPage = 20, kColumns = 5;
  constexpr float kCellW = 200, kCellH = 100, kButtonW = 170, kButtonH = 84;
  // Rounds up so that a part-filled last page still gets a window: 45 levels would give (45 + 19)
  // / 20 = 3 pages, while 40 give exactly 2.
  const int pages = (content::kLevelCount + kPerPage - 1) / kPerPage;
  for (int page = 0; page < pages; ++page) {
    // Just the first page is built visible. The width drops the gap after the last column, 200 * 5
    // - 30 = 970, which leaves 55 on both sides of the 1080 box.
    auto& pagePanel =
        ui::panel(e, windows, "LevelPage" + std::to_string(page), {55, 84},
                  {kCellW * kColumns - (kCellW - kButtonW), 4 * kCellH}, kClear, page == 0);
    menu->LevelWindows.push_back(&pagePanel.gameObject());
    for (int k = 0; k < kPerPage; ++k) {
      // On page 1 with k = 7 this is level 27, captioned "28", in column 2 of row 1, at 400 across
      // and 100 down.
      int level = page * kPerPage + k;
      // Ends a last page that is not full; without it there would be buttons for levels that do
      // not exist.
      if (level >= content::kLevelCount) break;
      auto& b = bigButton(
          e, &pagePanel.gameObject(), "SelectLevel(" + std::to_string(level) + ")",
          std::to_string(level + 1), {kCellW * (k % kColumns), kCellH * (k / kColumns)},
          {kButtonW, kButtonH}, [menu, level] { menu->SelectLevel(level); }, palette::kButton, 36);
      b.interactable = false;  // opened by the menu up to "UnlockedLevel"
      ui::image(e, &b.gameObject(), "Lock", {"icon_lock"}, {kButtonW - 40, 6}, {34, 34});
      // Buttons are added in level order across the pages, so a button's index in this list is its
      // level number.
      menu->LevelButtons.push_back(&b);
    }
  }

  // Page switching moves one page from whichever is shown.
  auto turn = [menu](int step) {
    // Read through the menu at each press, so the handler works on the finished list and not on a
    // copy made while building.
    auto& list = menu->LevelWindows;
    // With no page shown, page 0 counts as the current one.
    int shown = 0;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i]->activeSelf()) shown = static_cast<int>(i);
    // Stops at both ends instead of wrapping: with three pages, "next" on page 2 asks for 3 and
    // gets 2. The clamp needs at least one page, as an empty list would put its upper bound below
    // its lower one.
    int next = std::clamp(shown + step, 0, static_cast<int>(list.size()) - 1);
    for (size_t i = 0; i < list.size(); ++i) list[i]->setActive(static_cast<int>(i) == next);
  };
  // There is no backdrop here, so the box itself is registered. Back takes the same way as the
  // button, through MainMenuPress, and does not just hide the list.
  ui::closesOnBack(box, &keyed(bigButton(
                                   e, box, "MainMenuPress", "BACK", {30, 516}, {190, 70},
                                   [menu] { menu->MainMenuPress(); }, kRed, 30),
                               "menu_back"));
  bigButton(
      e, box, "PreviousPage", "<", {400, 516}, {120, 70}, [turn] { turn(-1); }, palette::kButtonAlt,
      40);
  bigButton(
      e, box, "NextPage", ">", {560, 516}, {120, 70}, [turn] { turn(1); }, palette::kButtonAlt, 40);
  menu->LevelHint = &ui::label(e, box, "LevelHint", "", {700, 524}, {360, 54}, 24, Align::kCenter,
                               palette::kGold);
  // The box was built visible, so it has to be hidden once it is filled.
  hide(box);
}

// The left half belongs to the player and the right half to the opponent. The menu gets pointers
// to the pictures and names, which start as placeholders.
void buildMatchStart(Engine& e, MenuParts& m) {
  MainMenu* menu = m.menu;
  GameObject* backdrop = nullptr;
  GameObject* box = &modal(e, m.canvas, "MatchStartPanel", {820, 470}, &backdrop).gameObject();
  menu->MatchStartPanel = backdrop;
  ui::closesOnBack(backdrop, nullptr);  // the draw runs to the match on its own
  keyed(ui::label(e, box, "Title", "FINDING AN OPPONENT", {0, 22}, {820, 60}, 40),
        "menu_finding_an_opponent");
  menu->PlayerAvatarImg = &ui::image(e, box, "PlayerAvatarImg", {}, {100, 110}, {210, 210});
  menu->PlayerNameText = &ui::richLabel(e, box, "PlayerNameText", "", {40, 336}, {330, 60}, 34);
  ui::label(e, box, "Versus", "VS", {360, 170}, {100, 90}, 64, Align::kCenter, kGold);
  // Shows the first avatar until the draw changes it, so the avatar list must not be empty.
  auto& op =
      ui::image(e, box, "OpponentAvatatImg", content::avatars().front(), {510, 110}, {210, 210});
  // The opponent is drawn from the same pictures the player chooses from in buildLogin.
  op.gameObject().add<AvatarRoulette>().pictures = content::avatars();
  menu->OpponentAvatatImg = &op;
  menu->OpNameText = &ui::label(e, box, "OpNameText", "...", {450, 336}, {330, 60}, 34);
}

// The one backdrop variable is reused for each dialog. That works because the handlers capture it
// by value, so each closes the dialog that was current when it was made; captured by reference, it
// would dangle after this method returns.
void buildDialogs(Engine& e, MenuParts& m) {
  MainMenu* menu = m.menu;
  GameObject* backdrop = nullptr;

  GameObject* info = &modal(e, m.canvas, "MenuInfo", {600, 280}, &backdrop).gameObject();
  menu->MenuInfo = backdrop;
  keyed(ui::label(e, info, "Text", "Gift collected!", {0, 50}, {600, 70}, 40),
        "menu_gift_collected");
  ui::closesOnBack(backdrop, &keyed(bigButton(
                                        e, info, "Close", "OK", {200, 170}, {200, 76},
                                        [backdrop] { backdrop->setActive(false); }, kGreen),
                                    "menu_ok"));

  GameObject* msg = &modal(e, m.canvas, "MessagePanel", {600, 280}, &backdrop).gameObject();
  menu->MessagePanel = backdrop;
  menu->MessageText =
      &keyed(ui::label(e, msg, "MessageText", "Please enter your name", {0, 50}, {600, 70}, 36),
             "menu_please_enter_your_name");
  ui::closesOnBack(backdrop,
                   &keyed(bigButton(
                              e, msg, "DestroyRectangleBanner", "OK", {200, 170}, {200, 76},
                              [menu, backdrop] {
                                // This button does two things: it closes the message and then has
                                // the menu remove the banner. As it also answers the back action,
                                // that way out clears the banner too.
                                backdrop->setActive(false);
                                menu->DestroyRectangleBanner();
                              },
                              kGreen),
                          "menu_ok"));

  // buildPlayTime later adds its line and icon to this backdrop, so the dialog must be built
  // before the rewards.
  GameObject* exitBox = &modal(e, m.canvas, "ExitPanel", {600, 300}, &backdrop).gameObject();
  menu->ExitPanel = backdrop;
  keyed(ui::label(e, exitBox, "Text", "Leave the game?", {0, 50}, {600, 70}, 40),
        "menu_leave_the_game");
  keyed(bigButton(
            e, exitBox, "exitPress", "YES", {60, 180}, {220, 80}, [menu] { menu->exitPress(); },
            kRed),
        "menu_yes");
  // NO is the button given for the back action, so pressing back at this question keeps the player
  // in the game.
  ui::closesOnBack(backdrop, &keyed(bigButton(
                                        e, exitBox, "Close", "NO", {320, 180}, {220, 80},
                                        [backdrop] { backdrop->setActive(false); }, kGreen),
                                    "menu_no"));

  // Also the first panel with no connection; a retry runs the menu's choice again.
  GameObject* net = &modal(e, m.canvas, "InternetMessagePanel", {640, 320}, &backdrop).gameObject();
  menu->InternetMessagePanel = backdrop;
  keyed(ui::label(e, net, "Title", "NO INTERNET", {0, 30}, {640, 60}, 44), "menu_no_internet");
  keyed(ui::label(e, net, "Text", "Check your connection and try again.", {0, 100}, {640, 50}, 30),
        "menu_check_your_connection_and_tr");
  // Loads the whole menu scene again instead of hiding the panel, so the menu goes through its
  // start once more. The extra Music object this creates removes itself.
  keyed(bigButton(
            e, net, "Retry", "RETRY", {195, 200}, {250, 80}, [&e] { e.loadScene(kMenuScene); },
            kGreen),
        "menu_retry");
  // Closing it as the first panel leaves the menu to look around in: matches stay
  // behind the connection check.
  ui::closesOnBack(backdrop, &ui::button(
                                 e, net, "Close", "X", {640 - 92, 8}, {84, 84},
                                 [menu, backdrop] {
                                   // The panel goes first and the menu is asked for a first screen
                                   // after that; the other way round it would be asked while this
                                   // panel was still showing.
                                   backdrop->setActive(false);
                                   menu->showFirstScreenIfNone();
                                 },
                                 kRed));

  buildNoVideoCard(e, m.canvas);

  // Unlike the dialogs, this panel is not built hidden, so the loading screen is up from the
  // start. The menu gets it through loadingScreen.
  auto& loading = ui::panel(e, m.canvas, "loadingScreen", {0, 0}, {kW, kH}, palette::kNavy);
  loading.fillsScreen = true;
  menu->loadingScreen = &loading.gameObject();
  // No button is given, as there is nothing on this screen to press.
  ui::closesOnBack(menu->loadingScreen, nullptr);
  ui::image(e, menu->loadingScreen, "Logo", {"logo"}, {440, 180}, {400, 170});
  keyed(ui::label(e, menu->loadingScreen, "Text", "LOADING...", {0, 420}, {kW, 70}, 48),
        "menu_loading");
}

// Who pays each video reward while this scene is loaded (spins need no payer).
void registerPayers(Engine& e, const MenuParts& m) {
  using Reward = AdsController::Reward;
  // Runs after the panels are built, because two of the payers are looked up in the scene. Each
  // registration names the component that pays along with the call that does it.
  MainMenu* menu = m.menu;
  // The 2 is the doubled gift, against the 1 of the COLLECT button. The number handed to the payer
  // has no use here and is ignored.
  AdsController::RegisterPayer(Reward::kDoubleGift, *menu, [menu](int) { menu->CollectGift(2); });
  KiteSelection* shop = m.shop;
  // Here the number matters: it says which item the video was watched for, and the thread payer
  // below works the same way.
  AdsController::RegisterPayer(Reward::kKite, *shop, [shop](int i) { shop->KitePurchaseAd(i); });
  AdsController::RegisterPayer(Reward::kThread, *shop,
                               [shop](int i) { shop->ThreadPurchaseAd(i); });
  SetScore* coins = m.setScore;
  AdsController::RegisterPayer(Reward::kCoins, *coins, [coins](int) { coins->AddCoins(); });
  // The play-time reward and the gift are created by buildMenuRewards. If one is not found, no
  // payer is registered for its video.
  if (auto* playTime = e.findObjectOfType<GamePlayReward>(true))
    AdsController::RegisterPayer(Reward::kGamePlay, *playTime,
                                 [playTime](int) { playTime->CollectReward(2); });
  if (auto* gift = e.findObjectOfType<GiftReward>(true))
    AdsController::RegisterPayer(Reward::kFreeDaily, *gift,
                                 [gift](int) { gift->GiveFreeReward(); });
}

}  // namespace

// Builds the scene from the controller outwards: first the components, then the canvas and its
// panels, then the steps that work on the finished tree. Later builders use what earlier ones
// stored in the menu, so check those links before moving a call.
void buildMenuScene(Engine& engine) {
  // The persistent music: a copy from a later load removes itself on waking.
  GameObject* music = engine.create("Music");
  music->setTag("audio");  // what the mute button switches off
  music->add<Music>();
  auto& source = music->add<eng::AudioSource>();
  source.clip = "music";
  source.loop = true;
  source.playOnEnable = true;

  buildSceneServices(engine, true);

  // The three components share one object, which the shop builder receives as well. They must
  // exist before the panels, since the builders store widgets in them and capture them in
  // handlers.
  GameObject* controller = engine.create("MenuController");
  MenuParts m;
  m.setScore = &controller->add<SetScore>();
  m.menu = &controller->add<MainMenu>();
  m.shop = &controller->add<KiteSelection>();
  MainMenu* menu = m.menu;
  menu->AvatarSprite = content::avatars();
  menu->OpNameString = content::opponentNames();
  // The same set of links is used twice: the menu gets the addresses to open, and
  // hideUnconfiguredLinks decides from it which buttons are shown.
  const auto& links = content::menuLinks();
  menu->rateUsUrl = links.storePage;
  menu->moreGamesUrl = links.developerPage;
  menu->fbUrl = links.socialPage;
  menu->otherGameUrls = links.otherGames;

  // The name is part of the path "Canvas/TopBar" that the rewards search for.
  m.canvas = ui::node(engine, nullptr, "Canvas");
  // Built first among the canvas's children, so the other panels are drawn over it.
  ui::panel(engine, m.canvas, "Background", {0, 0}, {kW, kH}, kSky).fillsScreen = true;
  buildTopBar(engine, m);
  buildMainPanel(engine, m);
  // Has to follow buildMainPanel. It skips names it cannot find, so an earlier call would do
  // nothing and leave links without an address on show.
  content::hideUnconfiguredLinks(menu->mainMenu, links);
  buildMenuFrontButtons(engine, m.canvas, *m.menu);
  buildLevels(engine, m);
  // Takes the top bar by name, so buildTopBar must have run.
  buildMenuShop(engine, m.canvas, controller, m.canvas->findChild("TopBar"));
  buildLogin(engine, m);
  buildMatchStart(engine, m);
  buildDialogs(engine, m);
  // Comes after the top bar, main panel and dialogs, as it adds to the first two and to the exit
  // panel.
  buildMenuRewards(engine, m.canvas, menu);
  buildMenuServiceButtons(engine, menu->mainMenu);
  buildMenuFront(engine, m.canvas, *m.menu);
  buildMenuIntro(engine, m.canvas);
  // Runs after the builders that add buttons to the main panel; a button added later would keep
  // its provisional place.
  layoutMainMenu(menu->mainMenu);
  // Goes over the whole canvas once the buttons are in their final places, so it follows the
  // layout.
  eng::growForFingers(*m.canvas);
  registerPayers(engine, m);
}

}  // namespace kites
