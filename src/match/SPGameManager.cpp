/*
 * Carries a match from the stored menu choices to its result. onStart picks the career or timed
 * set-up, and onUpdate then compares counters that other code raises with the level's target, or
 * runs down the clock. Coins go through setScore, and each ending flushes them to disk. Pause,
 * career result and game over stop time with a time scale of 0. Once completed_ is set, a later
 * GameOver has no effect.
 */
#include "match/SPGameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "match/MatchSounds.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/Audio.h"
#include "platform/render/Renderers.h"
#include "platform/ui/Widgets.h"
#include "progress/Prefs.h"
#include "progress/Wallet.h"
#include "services/AdsController.h"
#include "services/GameServices.h"

namespace key = kites::prefs::key;
using kites::prefs::getInt;

namespace {

// A missing object, or one under a hidden parent, counts as not showing.
bool showing(const eng::GameObject* o) { return o && o->activeInHierarchy(); }
void show(eng::GameObject* o, bool on) {
  if (o) o->setActive(on);
}
void show(eng::Component* c, bool on) {
  if (c) c->gameObject().setActive(on);
}
void setText(eng::Label* l, const std::string& s) {
  if (l) l->text = s;
}

// Names are the players' own words: never read as markup.
void setName(eng::Label* l, const std::string& s) {
  if (l) l->setPlainText(s);
}

// An index read from an old or edited save may point past the list it indexes. The
// match goes on with the nearest valid entry; the save itself is left as it was.
size_t clampedIndex(const char* storedKey, int32_t value, size_t count, const char* what) {
  // count must be at least 1, since 0 - 1 wraps round in size_t; both callers test for an empty
  // list first.
  size_t last = count - 1;
  if (value >= 0 && static_cast<size_t>(value) <= last) return static_cast<size_t>(value);
  // With 5 entries, a stored 7 becomes 4 and a stored -3 becomes 0.
  size_t used = value < 0 ? 0 : last;
  eng::log::error("SPGameManager: stored \"" + std::string(storedKey) +
                  "\" = " + std::to_string(value) + " is outside the " + std::to_string(count) +
                  " " + what + "; using " + std::to_string(used));
  return used;
}

}  // namespace

// The rise is worked out while score still holds the old value, so score is assigned afterwards.
// Going from 30 to 50 credits 20; a lower value changes the display but takes nothing from the
// wallet. The subtraction is in 64 bits because the difference of two int32_t values may not fit
// in 32.
void SPGameManager::setScore(int32_t value) {
  // Cuts and catches come often: they reach the disk with the frame, and at the end of
  // the match at the latest.
  if (value > score)
    kites::Wallet::credit(kites::Wallet::kCoins, int64_t{value} - score,
                          kites::Wallet::Commit::kWithTheFrame);
  score = value;
  setText(scoreLabel, std::to_string(value));
}

std::string SPGameManager::clockText(float secondsLeft) {
  // Negative, infinite and NaN times all read 00:00. Parts of a second are dropped, so 119.5 reads
  // 01:59 and the last second of play already shows 00:00.
  double s = std::isfinite(secondsLeft) && secondsLeft > 0 ? secondsLeft : 0.0;
  long minutes = static_cast<long>(std::floor(s / 60.0));
  long seconds = static_cast<long>(std::floor(std::fmod(s, 60.0)));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02ld:%02ld", minutes, seconds);
  return buf;
}

AdsController* SPGameManager::ads() {
  if (!ads_) ads_ = gameObject().engine().findObjectOfType<AdsController>();
  return ads_.get();
}

// ---- match start ----

void SPGameManager::onStart() {
  eng::Engine& engine = gameObject().engine();
  // The last match may have ended or been paused at time scale 0, and MenuPress, RetryPress and
  // NextPress load a scene without restoring it.
  engine.setTimeScale(1);

  level_ = getInt(key::kSelectedLevel);
  gameMode_ = getInt(key::kGameMode);
  if (gameMode_ != 0 && gameMode_ != 1) {
    eng::log::error("SPGameManager: stored \"GameMode\" = " + std::to_string(gameMode_) +
                    " is neither 0 nor 1; playing a career level");
    gameMode_ = 0;
  }

  // Only the first career level shows the tutorial, until SkipTurorial stores the 1. While it is
  // up, GameOver is ignored.
  if (gameMode_ == 0 && level_ == 0 && getInt(key::kTutorialWatched) != 1) show(Tutorial, true);

  show(PauseMenu, false);
  // Set directly and not through setScore: a new match has nothing to credit.
  score = 0;
  show(GameOverMenu, false);
  show(CuttingText, false);

  if (gameMode_ == 1) {
    for (eng::GameObject* k : EnemyKites) show(k, false);
    if (!EnemyKites.empty()) {
      // The upper bound is exclusive, so pick is a valid index; with 3 kites it is 0, 1 or 2.
      int pick = engine.random().range(0, static_cast<int>(EnemyKites.size()));
      show(EnemyKites[static_cast<size_t>(pick)], true);
    }
    show(OnlineScorePanel, true);
    show(ChatButton, true);
    show(OfflineScorePanel, false);
    setAvatar(PlayerAvatarImg, key::kPlayerAvatar);
    setName(PlayerNameText, kites::prefs::getName(key::kPlayerName));
    setName(OpNameText, kites::prefs::getName(key::kOpName));
    setAvatar(OpponentAvatatImg, key::kOpImgNmbr);
  } else {
    show(OnlineScorePanel, false);
    show(ChatButton, false);
    show(OfflineScorePanel, true);
    if (LevelEnemys.empty()) {
      eng::log::error("SPGameManager: the scene gives no career levels; the level cannot complete");
    } else {
      // Only the index is fitted to the list; level_ keeps the stored value.
      levelIndex_ = clampedIndex(key::kSelectedLevel, level_, LevelEnemys.size(), "levels");
    }
  }

  ads_ = engine.findObjectOfType<AdsController>();
}

void SPGameManager::setAvatar(eng::Image* img, const char* storedKey) {
  if (!img) return;
  if (AvatarSprite.empty()) {
    eng::log::error("SPGameManager: the scene gives no avatar pictures");
    return;
  }
  img->picture = AvatarSprite[clampedIndex(storedKey, getInt(storedKey), AvatarSprite.size(),
                                           "avatar pictures")];
}

// ---- every frame ----

void SPGameManager::onUpdate() {
  if (gameMode_ == 1) {
    timedFrame();
  } else {
    careerFrame();
  }
}

void SPGameManager::careerFrame() {
  if (LevelEnemys.empty()) {
    setText(KiteLeftText, std::to_string(TargetEnemy) + "/-");
    return;
  }
  // levelIndex_ was fitted in onStart, but the list is public; the min keeps the index valid if
  // the list has become shorter since.
  int32_t target = LevelEnemys[std::min(levelIndex_, LevelEnemys.size() - 1)];
  // At or past the target, not only at it: several ticks of one frame may cut twice.
  if (!completed_ && TargetEnemy >= target && !showing(PlayResultPanel)) {
    if (AdsController* a = ads()) a->ShowInterstitial();
    // Sets completed_ at once, so this branch does not run again while resultDelay holds the panel
    // back.
    GameComplete();
  }
  setText(KiteLeftText, std::to_string(TargetEnemy) + "/" + std::to_string(target));
}

void SPGameManager::timedFrame() {
  setName(PlayerNameText,
          kites::prefs::getName(key::kPlayerName) + ": " + std::to_string(TargetEnemy));
  setName(OpNameText, kites::prefs::getName(key::kOpName) + ": " + std::to_string(OpScore));
  timeToDisplay_ -= gameObject().engine().deltaTime();
  if (timeToDisplay_ <= 0) {
    // This branch is reached on every frame after the clock runs out; once the panel is up, later
    // frames skip the disk write.
    if (!showing(OnlineWinPanel)) kites::prefs::flush();  // the match's coins, on disk
    show(OnlineWinPanel, true);
    return;
  }
  setText(timeText, clockText(timeToDisplay_));
}

// ---- end of the match ----

void SPGameManager::GameComplete() {
  completed_ = true;
  setText(GameCompltScoreLabel, std::to_string(score));
  // Only winning the newest unlocked level opens another: selected 4 with unlocked 4 makes it 5,
  // while replaying level 2 leaves it at 4.
  if (getInt(key::kSelectedLevel) == getInt(key::kUnlockedLevel))
    kites::prefs::increment(key::kUnlockedLevel);
  checkAchievements();
  // Time keeps running through the delay, which lets the last kite fall; showResult is what stops
  // it.
  if (resultDelay > 0) {
    gameObject().engine().after(this, resultDelay, [this] { showResult(); });
  } else {
    showResult();
  }
}

void SPGameManager::showResult() {
  kites::prefs::flush();  // the level and its coins, on disk before the panel is up
  show(PlayResultPanel, true);
  if (MatchSounds* sounds = MatchSounds::find(*this)) sounds->play(MatchSounds::kWin);
  gameObject().engine().setTimeScale(0);
}

void SPGameManager::GameOver(const std::string& reason) {
  // The text is set only while no ending has been recorded, so the first cause stays on the menu
  // when a second one follows.
  if (!showing(GameOverMenu) && !over_ && !completed_ && !showing(Tutorial))
    setText(GameOverReason, reason);
  GameOver();
}

void SPGameManager::GameOver() {
  // A missing menu panel must not let a second cause in the same frame count twice.
  if (showing(GameOverMenu) || (!GameOverMenu && over_) || showing(Tutorial)) return;
  // A won level stays won while its last kite falls.
  if (completed_) return;
  over_ = true;
  if (AdsController* a = ads()) {
    a->ShowInterstitial();
    a->RequestRectangleBanner();
  }
  if (player)
    if (auto* sound = player->get<eng::AudioSource>()) sound->play();
  show(GameOverMenu, true);
  // Counted before the flush below, so the new count reaches the disk together with the coins.
  kites::prefs::increment(key::kFailedTimes);
  checkAchievements();
  kites::prefs::flush();  // the coins earned before it, on disk
  gameObject().engine().setTimeScale(0);
}

void SPGameManager::checkAchievements() {
  if (auto* services = gameObject().engine().findObjectOfType<GameServices>())
    services->CheckForUnlock();
}

// Only asks for the video; the coins change when DoubleCoins is called after the reward.
void SPGameManager::DoubleCoinsAd() {
  if (AdsController* a = ads()) a->RequestRewardVideo(AdsController::Reward::kDoubleCoins);
}

void SPGameManager::DoubleCoins() {
  // setScore credits just the difference, so 150 becomes 300 and the wallet gains another 150.
  // Doubling in 64 bits and then clamping stops 1500000000 at 2147483647 where 32 bits would
  // overflow.
  int64_t doubled = static_cast<int64_t>(score) * 2;
  doubled = std::clamp<int64_t>(doubled, std::numeric_limits<int32_t>::min(),
                                std::numeric_limits<int32_t>::max());
  setScore(static_cast<int32_t>(doubled));
  kites::prefs::flush();  // the extra, on disk at once
  setText(GameCompltScoreLabel, std::to_string(score));
  show(PlayResultPanel, false);
  show(GameCompleteMenu, true);
  if (AdsController* a = ads()) {
    a->RequestRectangleBanner();
    a->RequestBanner();
  }
}

// ---- pause and navigation ----

void SPGameManager::PausePress() {
  if (AdsController* a = ads()) {
    a->ShowInterstitial();
    a->RequestRectangleBanner();
  }
  show(PauseMenu, true);
  gameObject().engine().setTimeScale(0);
}

void SPGameManager::ResumePress() {
  destroyBanners();
  show(PauseMenu, false);
  gameObject().engine().setTimeScale(1);
}

void SPGameManager::MenuPress() {
  destroyBanners();
  gameObject().engine().loadScene(0);
}

void SPGameManager::RetryPress() {
  destroyBanners();
  eng::Engine& engine = gameObject().engine();
  engine.loadScene(engine.sceneIndex());
}

void SPGameManager::NextPress() {
  destroyBanners();
  gameObject().engine().loadScene(0);
  // The target is scene 0, as in MenuPress; this stored flag is the only difference between the
  // two buttons.
  kites::prefs::setInt(key::kShowLevelsMenu, 1);
}

// Panels of a finished match are tested first, so the key leaves the match there and does not
// resume or pause it. Between a win and its result panel no branch applies, and the key does
// nothing.
void SPGameManager::BackPress() {
  if (showing(PlayResultPanel) || showing(GameCompleteMenu) || showing(GameOverMenu) ||
      showing(OnlineWinPanel)) {
    MenuPress();
  } else if (showing(PauseMenu)) {
    ResumePress();
  } else if (!completed_) {
    PausePress();
  }
}

void SPGameManager::SkipTurorial() {
  kites::prefs::setInt(key::kTutorialWatched, 1);
  show(Tutorial, false);
}

// Takes down what PausePress, GameOver and DoubleCoins requested. ResumePress and the buttons that
// load a scene call it first.
void SPGameManager::destroyBanners() {
  if (AdsController* a = ads()) {
    a->DestroyRectangleBanner();
    a->DestroyAdaptiveBanner();
  }
}

void SPGameManager::ShowRectangleBanner() {
  if (AdsController* a = ads()) a->RequestRectangleBanner();
}
void SPGameManager::DestroyRectangleBanner() {
  if (AdsController* a = ads()) a->DestroyRectangleBanner();
}
void SPGameManager::ShowAdptiveBanner() {
  if (AdsController* a = ads()) a->RequestBanner();
}
void SPGameManager::DestroyAdaptiveBanner() {
  if (AdsController* a = ads()) a->DestroyAdaptiveBanner();
}

void SPGameManager::chatBox(eng::GameObject* panel) {
  // Flips the panel's own flag, whatever the state of its parents; showing() would read false
  // under a hidden parent and the panel could not be switched off.
  if (panel) panel->setActive(!panel->activeSelf());
}

void SPGameManager::CameraToggle() {
  if (Cameras.size() < 2) {
    eng::log::error(
        "SPGameManager: CameraToggle needs the main and the alternative view; the "
        "scene gives " +
        std::to_string(Cameras.size()) + " camera objects");
    return;
  }
  // The current view is read from the scene and not kept in a field. When the alternative is
  // showing, alt is true: the main camera is enabled and the others are hidden, and the reverse
  // otherwise.
  bool alt = showing(Cameras[1]);
  // Only the Camera component is switched, so the main camera's object and its other components
  // stay active.
  if (Cameras[0])
    if (auto* cam = Cameras[0]->get<eng::Camera>()) cam->setEnabled(alt);
  // Entries past index 2 are left alone, and a list with just one alternative object works too.
  for (size_t i = 1; i < Cameras.size() && i <= 2; ++i) show(Cameras[i], !alt);
}
