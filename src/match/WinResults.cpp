/*
 * Fills the match's closing panel in a single pass. The first onEnable runs decide, which takes
 * both scores from the manager and the names, avatars and daily-sky day from the preferences, then
 * sets texts, images and sound from them. When a daily day is stored, decide ends in sealDaily,
 * which finishes later, in a callback. The two button handlers work apart from this and just load
 * a scene.
 */
#include "match/WinResults.h"

#include <string>
#include <vector>

#include "match/GhostKite.h"
#include "match/MatchSounds.h"
#include "match/SPGameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/Services.h"
#include "platform/ui/Phrases.h"
#include "platform/ui/Translations.h"
#include "platform/ui/Widgets.h"
#include "progress/DailySky.h"
#include "progress/Prefs.h"
#include "services/AdsController.h"

namespace {

// An index from an old or foreign save may fall outside the list: keep the image as it
// is and say so.
void showAvatar(eng::Image* image, const std::vector<eng::Picture>& avatars, const char* key) {
  if (!image) return;
  const int32_t i = kites::prefs::getInt(key);
  // With five pictures, 0 to 4 pass while -1 and 5 are logged; an empty list rejects even 0.
  if (i < 0 || i >= static_cast<int32_t>(avatars.size())) {
    eng::log::error(std::string("result panel: stored ") + key + " " + std::to_string(i) +
                    " has no avatar picture");
    return;
  }
  image->picture = avatars[i];
}

void show(eng::GameObject* o, bool on) {
  if (o) o->setActive(on);
}

}  // namespace

void WinResults::onEnable() {
  if (!decided_) decide();
}

void WinResults::decide() {
  // Set before the work, so an onEnable arriving while the steps below run cannot start them a
  // second time.
  decided_ = true;
  namespace key = kites::prefs::key;
  eng::Engine& engine = gameObject().engine();
  if (auto* ads = engine.findObjectOfType<AdsController>()) ads->ShowInterstitial();
  if (manager) {
    showAvatar(playerImg, manager->AvatarSprite, key::kPlayerAvatar);
    showAvatar(OpImg, manager->AvatarSprite, key::kOpImgNmbr);
  }
  if (PlayerName) PlayerName->setPlainText(kites::prefs::getName(key::kPlayerName));
  if (OpName) OpName->setPlainText(kites::prefs::getName(key::kOpName));
  // Without a manager both sides count as 0, and the panel reads as a tie at 0 : 0.
  const int32_t mine = manager ? manager->TargetEnemy : 0;
  const int32_t theirs = manager ? manager->OpScore : 0;
  show(PlayerWinImg, mine > theirs);
  show(OpponenWinImg, mine < theirs);
  show(MatchTieText, mine == theirs);
  if (ScoreText) ScoreText->text = std::to_string(mine) + " : " + std::to_string(theirs);
  if (CoinsText)
    CoinsText->text =
        eng::fillMarks(eng::Translations::getOr("play_coins_earned_n", "Coins earned: {0}"),
                       {std::to_string(manager ? manager->Score() : 0)});
  // A tie takes the winning sound: the test is >=, unlike the strict one for PlayerWinImg.
  if (auto* sounds = MatchSounds::find(*this))
    sounds->play(mine >= theirs ? MatchSounds::kWin : MatchSounds::kLose);
  const GhostFlight* ghost = engine.findObjectOfType<GhostFlight>();
  show(GhostText ? &GhostText->gameObject() : nullptr, ghost != nullptr);
  if (ghost && GhostText)
    GhostText->text = eng::fillMarks(
        eng::Translations::getOr("play_ghost_compare", "{0}'s flight: {1} points. You: {2}"),
        {ghost->name, std::to_string(ghost->points), std::to_string(mine)});
  // Day 0 means no daily sky. A ghost flight takes precedence over both other lines, so at most
  // one of the ghost, daily and coins texts is on.
  const int32_t day = kites::prefs::getInt(key::kDailySkyDay);
  show(DailyText ? &DailyText->gameObject() : nullptr, day != 0 && !ghost);
  // A daily's code or the two flights take the coins' line: the coins are banked anyway.
  show(CoinsText ? &CoinsText->gameObject() : nullptr, day == 0 && !ghost);
  // Runs even when a ghost keeps DailyText hidden, so the daily result is still recorded.
  if (day != 0) sealDaily(day, mine);
}

void WinResults::sealDaily(int32_t day, int32_t points) {
  eng::Engine& engine = gameObject().engine();
  const std::string date = kites::daily::dateText(day);
  // Shown until the code arrives; the callback then replaces it with the text that includes the
  // code.
  if (DailyText)
    DailyText->text =
        eng::fillMarks(eng::Translations::getOr("play_daily_result", "Daily sky {0}: {1} points"),
                       {date, std::to_string(points)});
  // The label may be gone by the time the code comes. The callback therefore captures a Ref and
  // not this component, and recording and logging do not depend on the label. The engine is
  // captured by reference and must outlive the request.
  eng::Ref<eng::Label> label(DailyText);
  engine.codeResult([&engine, label, date, points](const std::string& code) {
    engine.services().localGameService().recordDaily({date, points, code});
    eng::log::info("daily sky " + date + ": " + std::to_string(points) + " points, code " + code);
    if (eng::Label* l = label.get())
      l->text = eng::fillMarks(
          eng::Translations::getOr("play_daily_code", "Daily sky {0}: {1} points, code {2}"),
          {date, std::to_string(points), code});
  });
}

void WinResults::ReMatch() {
  eng::Engine& engine = gameObject().engine();
  if (auto* ads = engine.findObjectOfType<AdsController>()) ads->DestroyAdaptiveBanner();
  engine.loadScene(engine.sceneIndex());
}

void WinResults::MainMenu() { gameObject().engine().loadScene(0); }
