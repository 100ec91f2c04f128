/*
 * Runs the menu scene and hands the chosen match to the play scene through stored keys. Waking
 * picks the first panel and connects the spin badge and coin counter; starting opens the level
 * buttons, acts on one-shot stored flags and counts towards the rating prompt. A career level or
 * the daily match loads at once, while an ordinary timed match passes through two delays. The
 * setup is stored before loadScene, and a pending flag holds back a second timed start. Ads and
 * services are looked up when missing, and steps that need them are skipped without them.
 */
#include "frontend/MainMenu.h"

#include <algorithm>

#include "frontend/AvatarRoulette.h"
#include "frontend/Music.h"
#include "frontend/SceneIds.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Transform.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Phrases.h"
#include "platform/ui/Translations.h"
#include "platform/ui/Widgets.h"
#include "progress/DailyGift.h"
#include "progress/DailySky.h"
#include "progress/GiftReward.h"
#include "progress/KiteSelection.h"
#include "progress/PlayerName.h"
#include "progress/Prefs.h"
#include "progress/SetScore.h"
#include "progress/Wallet.h"
#include "services/AdsController.h"
#include "services/GameServices.h"

namespace prefs = kites::prefs;
namespace key = kites::prefs::key;
using kites::Wallet;
using Reward = AdsController::Reward;

namespace {

// A null object is skipped, so callers can pass panels the scene left unset.
void show(eng::GameObject* o, bool on) {
  if (o) o->setActive(on);
}

// An ordinary match after a daily one; a store that never saw a daily is left as it is.
void endDailySky() {
  if (prefs::getInt(key::kDailySkyDay) != 0) prefs::setInt(key::kDailySkyDay, 0);
}

}  // namespace

// Level 19 is on page 0 and 20 on page 1; 100 stays on page 4, and a negative value falls on page
// 0.
int MainMenu::pageForLevel(int32_t unlocked) {
  if (unlocked < 20) return 0;
  if (unlocked < 40) return 1;
  if (unlocked < 60) return 2;
  if (unlocked < 80) return 3;
  return 4;
}

// An empty reference is looked up again. The result can still be null, so callers test it.
AdsController* MainMenu::ads() {
  if (!AdsScript) AdsScript = gameObject().engine().findObjectOfType<AdsController>();
  return AdsScript.get();
}

// A counter on this object wins over one found elsewhere in the scene.
SetScore* MainMenu::coinCounter() const {
  if (auto* w = gameObject().get<SetScore>()) return w;
  return gameObject().engine().findObjectOfType<SetScore>();
}

KiteSelection* MainMenu::shop() const {
  if (auto* s = gameObject().get<KiteSelection>()) return s;
  return gameObject().engine().findObjectOfType<KiteSelection>();
}

void MainMenu::reportLeaderboard() {
  if (gameServices) gameServices->AddScoreToLeaderboard();
}

void MainMenu::showSpins(int32_t spins) {
  SpinRemains = spins;
  if (!spinTextImg) return;
  spinTextImg->setActive(spins != 0);
  // The number goes to the first child that has a label, hidden labels included; later children
  // are left alone.
  for (eng::Transform* child : spinTextImg->transform().children()) {
    if (auto* text = child->gameObject().getInChildren<eng::Label>(true)) {
      text->text = std::to_string(spins);
      break;
    }
  }
}

// Null means the list is empty, and the caller keeps its picture. With 6 avatars, 0 to 5 are
// accepted and a stored 6 shows avatar 0. The pointer leads into AvatarSprite, so it holds until
// that list changes.
const eng::Picture* MainMenu::avatar(int32_t index, const char* what) const {
  if (AvatarSprite.empty()) return nullptr;
  if (index < 0 || index >= static_cast<int32_t>(AvatarSprite.size())) {
    eng::log::error(std::string("menu: ") + what + " " + std::to_string(index) +
                    " is not an avatar (0 to " + std::to_string(AvatarSprite.size() - 1) +
                    "); showing avatar 0");
    return &AvatarSprite.front();
  }
  return &AvatarSprite[static_cast<size_t>(index)];
}

void MainMenu::openLink(const std::string& url, const char* what) {
  if (url.empty()) {
    eng::log::error(std::string("menu: no address set for ") + what);
    return;
  }
  gameObject().engine().device().openUrl(url);
}

void MainMenu::onAwake() {
  eng::Engine& engine = gameObject().engine();
  engine.setTimeScale(1);
  if (SetScore* w = coinCounter())
    w->onRewardBanked.subscribe([menu = eng::Ref<MainMenu>(this)] {
      if (menu) menu->MainMenuPress();
    });
  Wallet::show(Wallet::kGems, GemsText);
  Wallet::follow(Wallet::kSpins, *this, [this](int32_t spins) { showSpins(spins); });

  // Without a network neither the main panel nor the name entry is opened here;
  // showFirstScreenIfNone chooses between them later.
  if (!engine.device().networkReachable()) {
    show(InternetMessagePanel, true);
    show(LoginMenu, false);
  } else if (prefs::getInt(key::kLogin) != 0) {
    show(mainMenu, true);
    show(LoginMenu, false);
  } else {
    show(LoginMenu, true);
    show(mainMenu, false);
  }

  if (!AdsScript) AdsScript = engine.findObjectOfType<AdsController>();

  if (!gameServices) gameServices = engine.findObjectOfType<GameServices>();
  reportLeaderboard();
}

void MainMenu::onStart() {
  eng::Engine& engine = gameObject().engine();
  show(loadingScreen, false);
  if (!shopOpen_) show(shopMenu, false);

  // A one-shot request: the key is cleared so that the next menu start does not open the level
  // list again.
  if (prefs::getInt(key::kShowLevelsMenu) == 1) {
    GamePlayPress();
    prefs::setInt(key::kShowLevelsMenu, 0);
  }

  // Locked buttons keep the scene's state (not interactable).
  int64_t unlocked = prefs::getInt(key::kUnlockedLevel);
  // The stored value is the highest open index: with 3, buttons 0 to 3 become pressable and lose
  // their locks. A negative value opens none.
  for (size_t i = 0; i < LevelButtons.size(); ++i) {
    if (!LevelButtons[i] || unlocked < static_cast<int64_t>(i)) continue;
    LevelButtons[i]->interactable = true;
    if (eng::GameObject* lock = LevelButtons[i]->gameObject().findChild("Lock"))
      lock->setActive(false);
  }
  if (LevelHint) {
    // As the buttons count: from 1. The highest open level opens the next.
    const int64_t open = std::max<int64_t>(unlocked, 0) + 1;
    // With a stored 3, open is 4 and the line names levels 4 and 5. With 100 buttons and a stored
    // 99, open is 100, which is not below 100, so the line says that all are open.
    LevelHint->text =
        open < static_cast<int64_t>(LevelButtons.size())
            ? eng::fillMarks(
                  eng::Translations::getOr("menu_level_opens", "Win level {0} to open level {1}"),
                  {std::to_string(open), std::to_string(open + 1)})
            : eng::Translations::getOr("menu_levels_all_open", "Every level is open");
  }

  reportLeaderboard();

  // PlayMenuCutScene sets this key before it reloads the menu; clearing it keeps the ad to one
  // showing.
  if (prefs::getInt(key::kMenuCutScene) == 1) {
    if (AdsController* a = ads()) a->ShowInterstitial();
    prefs::setInt(key::kMenuCutScene, 0);
  }

  // Turns the music back on after PlayMenuCutScene, which disables the source before the reload.
  if (Music* music = engine.findObjectOfType<Music>())
    if (eng::AudioSource* source = music->source()) source->setEnabled(true);

  // The counter has to pass 7 and goes back to 0 when the prompt is shown, so a player who has not
  // pressed RateUS is asked again after another run of menu starts.
  int32_t turn = prefs::increment(key::kRateUsTurn);
  // A build with no store page has nowhere to send a rating: no prompt.
  if (turn > 7 && prefs::getInt(key::kRateUs) != 1 && !rateUsUrl.empty()) {
    show(RateUsPanel, true);
    prefs::setInt(key::kRateUsTurn, 0);
  }
}

// Ads and services that were missing at waking are picked up here once they exist. The balance is
// read again too, so the badge does not depend on its subscription alone.
void MainMenu::onUpdate() {
  eng::Engine& engine = gameObject().engine();
  if (!AdsScript) AdsScript = engine.findObjectOfType<AdsController>();
  if (!gameServices) gameServices = engine.findObjectOfType<GameServices>();
  showSpins(Wallet::balance(Wallet::kSpins));
}

void MainMenu::GamePlayPress() {
  show(mainMenu, false);
  show(LevelsMenu, true);
  // All pages are hidden first, so one left open earlier does not stay beside the new one.
  for (eng::GameObject* page : LevelWindows) show(page, false);
  if (LevelWindows.empty()) return;
  int page = pageForLevel(prefs::getInt(key::kUnlockedLevel));
  // With 3 pages, page 4 becomes page 2. The empty list has already returned, so the result cannot
  // be -1.
  page = std::min(page, static_cast<int>(LevelWindows.size()) - 1);
  show(LevelWindows[static_cast<size_t>(page)], true);
}

// Starts a career level. Without a network the press ends at the message and changes no stored
// key.
void MainMenu::SelectLevel(int Level) {
  eng::Engine& engine = gameObject().engine();
  if (!engine.device().networkReachable()) {
    show(InternetMessagePanel, true);
    return;
  }
  if (AdsController* a = ads()) {
    a->ShowInterstitial();
    if (a->bannerView) a->DestroyAdaptiveBanner();
  }
  // Mode, day and level must be stored before loadScene, because these keys are how the play scene
  // learns what was chosen.
  prefs::setInt(key::kGameMode, 0);
  endDailySky();
  prefs::setInt(key::kSelectedLevel, Level);
  show(loadingScreen, true);
  engine.loadScene(kites::kPlayScene);
}

// Begins a chain of about 4 seconds: after 2 seconds drawOpponent picks and stores the opponent,
// and 2 seconds later startMatch loads the play scene.
void MainMenu::StartOnlineMatch() {
  eng::Engine& engine = gameObject().engine();
  if (!engine.device().networkReachable()) {
    show(InternetMessagePanel, true);
    return;
  }
  // A second press while the draw runs would schedule a second match start.
  if (matchPending_) return;
  show(MatchStartPanel, true);
  if (PlayerAvatarImg) {
    if (const eng::Picture* p = avatar(prefs::getInt(key::kPlayerAvatar), "player avatar"))
      PlayerAvatarImg->picture = *p;
  }
  if (PlayerNameText) PlayerNameText->setPlainText(prefs::getName(key::kPlayerName));
  // Not reset afterwards, since the chain ends in a scene load.
  matchPending_ = true;
  engine.after(this, 2.0, [this] { drawOpponent(); });
}

void MainMenu::pickOpponent(int& a, std::string& name) {
  eng::Engine& engine = gameObject().engine();
  int count = static_cast<int>(AvatarSprite.size());
  // The avatar is drawn first because it decides the name range: avatar 2 takes a name from 0 to
  // 13, avatar 7 one from 14 to 59. Swapping or adding draws would change the opponent a daily
  // seed gives.
  a = engine.random().range(0, count);
  int index = a < 4 ? engine.random().range(0, 14) : engine.random().range(14, 60);
  name.clear();
  if (!OpNameString.empty()) {
    // With 30 names, a drawn 45 becomes 29. An empty list leaves the name empty.
    if (index >= static_cast<int>(OpNameString.size())) {
      eng::log::error("menu: opponent name " + std::to_string(index) + " missing (only " +
                      std::to_string(OpNameString.size()) + " names); using the last one");
      index = static_cast<int>(OpNameString.size()) - 1;
    }
    name = OpNameString[static_cast<size_t>(index)];
  }
}

void MainMenu::drawOpponent() {
  eng::Engine& engine = gameObject().engine();
  // The roulette is stopped first, or its next update could replace the drawn picture.
  if (OpponentAvatatImg) {
    if (auto* roulette = OpponentAvatatImg->gameObject().get<AvatarRoulette>())
      roulette->setEnabled(false);
  }
  int a = 0;
  std::string name;
  pickOpponent(a, name);
  if (OpponentAvatatImg && a < static_cast<int>(AvatarSprite.size()))
    OpponentAvatatImg->picture = AvatarSprite[static_cast<size_t>(a)];
  // The index is stored, not the picture, so both scenes must keep their avatar lists in the same
  // order.
  prefs::setInt(key::kOpImgNmbr, a);
  if (OpNameText) OpNameText->setPlainText(name);
  prefs::setString(key::kOpName, name);

  engine.after(this, 2.0, [this] { startMatch(); });
}

void MainMenu::StartDailySky() {
  eng::Engine& engine = gameObject().engine();
  // A timed match already waiting would run startMatch later and overwrite the daily setup.
  if (matchPending_) return;
  const int32_t day = kites::daily::dayOf(engine.device().utcClockTicks());
  // Everything the match draws from here on comes from the day alone.
  engine.random().seed(kites::daily::seedOf(day));
  int a = 0;
  std::string name;
  // Follows the seeding directly, so the same day with the same lists gives the same opponent; a
  // draw in between would shift it.
  pickOpponent(a, name);
  prefs::setInt(key::kOpImgNmbr, a);
  prefs::setString(key::kOpName, name);
  prefs::setInt(key::kGameMode, 1);
  prefs::setInt(key::kDailySkyDay, day);
  eng::log::info("daily sky " + kites::daily::dateText(day) + " against " + name);
  matchPending_ = true;
  show(loadingScreen, true);
  engine.loadScene(kites::kPlayScene);
}

void MainMenu::startMatch() {
  if (AdsController* a = ads()) {
    a->ShowInterstitial();
    if (a->bannerView) a->DestroyAdaptiveBanner();
  }
  prefs::setInt(key::kGameMode, 1);
  // Mode 1 is shared with the daily match, so a day left in the store would still mark this one as
  // daily.
  endDailySky();
  show(loadingScreen, true);
  gameObject().engine().loadScene(kites::kPlayScene);
}

// A missing field and a name that cleans down to nothing both end at the message panel. A usable
// name is stored with the login key at 1, which makes onAwake open the main panel next time.
void MainMenu::StartGame() {
  std::string name = PlayerInputText ? kites::cleanName(PlayerInputText->text()) : std::string();
  if (name.empty()) {
    show(MessagePanel, true);
    ShowRectangleBanner();
  } else {
    prefs::setInt(key::kLogin, 1);
    prefs::setString(key::kPlayerName, name);
    // Our local game service's account is the player's name (the scenes say so as they load).
    gameObject().engine().services().localGameService().setPlayerName(name);
    show(mainMenu, true);
    show(LoginMenu, false);
  }
  // Reached with an accepted name and with a rejected one.
  if (AdsController* a = ads()) a->ShowInterstitial();
}

void MainMenu::SelectPlayerAvatar(int avatar) {
  // An empty avatar list skips the range check, and the index is stored as given.
  if (!AvatarSprite.empty() && (avatar < 0 || avatar >= static_cast<int>(AvatarSprite.size()))) {
    eng::log::error("menu: avatar " + std::to_string(avatar) + " does not exist; kept " +
                    std::to_string(prefs::getInt(key::kPlayerAvatar)));
    return;
  }
  prefs::setInt(key::kPlayerAvatar, avatar);
}

void MainMenu::CollectGift(int reward) {
  // Spins, coins, gems and the new wait reach the disk together: a kill in between
  // must not leave a gift half paid, nor paid and still ready.
  prefs::FlushTogether together;
  // The int64_t operand widens the product, so a large reward cannot overflow int before credit
  // receives it. A reward of 2 pays twice the unit amounts.
  Wallet::credit(Wallet::kSpins, int64_t{DailyGift::kSpinsPerUnit} * reward);
  Wallet::credit(Wallet::kCoins, int64_t{DailyGift::kCoinsPerUnit} * reward);
  Wallet::credit(Wallet::kGems, int64_t{DailyGift::kGemsPerUnit} * reward);

  // The gift's button may sit on a hidden panel; its wait restarts all the same.
  if (auto* gift = gameObject().engine().findObjectOfType<GiftReward>(true)) gift->RewardBtnClick();

  show(MenuInfo, true);
  show(GiftPanel, false);
}

void MainMenu::ShopPress() {
  shopOpen_ = true;
  show(mainMenu, false);
  show(shopMenu, true);
  if (KiteSelection* s = shop()) {
    show(s->ShopParent, true);
    s->isShop = true;
  }
}

// Hides the level list, not the shop panel; MainMenuPress uses it as one of its steps.
void MainMenu::ShopBackPress() { show(LevelsMenu, false); }

// Also runs when the coin counter reports a banked reward, through the subscription made in
// onAwake. With a shop in the scene, the return is left to its BackToMenu and the main panel is
// not shown here.
void MainMenu::MainMenuPress() {
  shopOpen_ = false;
  ShopBackPress();
  show(shopMenu, false);
  if (KiteSelection* s = shop()) {
    s->BackToMenu();
  } else {
    show(mainMenu, true);  // no shop to hand over to: never leave the player on nothing
  }
}

void MainMenu::notEnoughOkPress() {
  if (KiteSelection* s = shop()) show(s->notEnoughMenu, false);
}

// The kite and thread messages are both closed, whichever one was open.
void MainMenu::PurchaseOKPRess() {
  if (KiteSelection* s = shop()) {
    show(s->kitePurchasedMenu, false);
    show(s->ThreadPurchaseMenu, false);
  }
}

void MainMenu::showFirstScreenIfNone() {
  // One active screen is enough to leave things as they are; a screen the scene left unset counts
  // as not shown.
  for (eng::GameObject* screen : {mainMenu, LoginMenu, LevelsMenu, shopMenu})
    if (screen && screen->activeSelf()) return;
  const bool named = prefs::getInt(key::kLogin) != 0;
  show(mainMenu, named);
  show(LoginMenu, !named);
}

void MainMenu::OpenExitPanel() {
  if (!ExitPanel) return;
  ExitPanel->transform().setAsLastSibling();  // nothing made after it covers it
  ExitPanel->setActive(true);
}

void MainMenu::exitPress() { gameObject().engine().quit(); }

void MainMenu::clearPrefs() {
  prefs::deleteAll();
  // Comes after the wipe, so that the wallet takes up the emptied store and not the old balances.
  Wallet::refresh();
}

// The key stays at 1 for the reloaded menu, whose onStart shows the ad and enables the music
// again.
void MainMenu::PlayMenuCutScene() {
  eng::Engine& engine = gameObject().engine();
  prefs::setInt(key::kMenuCutScene, 1);
  if (Music* music = engine.findObjectOfType<Music>())
    if (eng::AudioSource* source = music->source()) source->setEnabled(false);
  engine.loadScene(kites::kMenuScene);
}

void MainMenu::RateUS() {
  openLink(rateUsUrl, "the store page");
  // Stored on the press itself, whether or not a rating follows; 1 stops the prompt in onStart.
  prefs::setInt(key::kRateUs, 1);
}

void MainMenu::MoreGames() { openLink(moreGamesUrl, "the developer page"); }
void MainMenu::Fb() { openLink(fbUrl, "the social-network page"); }

namespace {
// Returns a reference, so the fallback is a static string that outlives the call. With 3
// addresses, Ad3 asks for index 3 and gets the empty one, which openLink logs.
const std::string& nth(const std::vector<std::string>& urls, size_t i) {
  static const std::string kNone;
  return i < urls.size() ? urls[i] : kNone;
}
}  // namespace

void MainMenu::VeltroGames() { openLink(nth(otherGameUrls, 0), "other game 1"); }
void MainMenu::Ad1() { openLink(nth(otherGameUrls, 1), "other game 2"); }
void MainMenu::Ad2() { openLink(nth(otherGameUrls, 2), "other game 3"); }
void MainMenu::Ad3() { openLink(nth(otherGameUrls, 3), "other game 4"); }
void MainMenu::Ad4() { openLink(nth(otherGameUrls, 4), "other game 5"); }

void MainMenu::ShowRectangleBanner() {
  if (AdsController* a = ads()) a->RequestRectangleBanner();
}

void MainMenu::DestroyRectangleBanner() {
  if (AdsController* a = ads())
    if (a->bannerViewRectangle) a->DestroyRectangleBanner();
}

// This and the other video buttons just send a request with a reward kind; nothing is paid here,
// and without an ads controller the press does nothing.
void MainMenu::DoubleGiftAd() {
  if (AdsController* a = ads()) a->RequestRewardVideo(Reward::kDoubleGift);
}
void MainMenu::SpinWheelAd() {
  if (AdsController* a = ads()) a->RequestRewardVideo(Reward::kSpin);
}
void MainMenu::GamePlayRewardAd() {
  if (AdsController* a = ads()) a->RequestRewardVideo(Reward::kGamePlay);
}
void MainMenu::ShowInterstitialAd() {
  if (AdsController* a = ads()) a->ShowInterstitial();
}
// The number goes along with the request to say which kite is meant; ThreadPurchaseAd does the
// same for a thread.
void MainMenu::KitePurchaseAd(int kiteNumber) {
  if (AdsController* a = ads()) a->RequestRewardVideo(Reward::kKite, kiteNumber);
}
void MainMenu::ThreadPurchaseAd(int threadNumber) {
  if (AdsController* a = ads()) a->RequestRewardVideo(Reward::kThread, threadNumber);
}
void MainMenu::ShowFreeDailyRewardRewardedAd() {
  if (AdsController* a = ads()) a->RequestRewardVideo(Reward::kFreeDaily);
}
