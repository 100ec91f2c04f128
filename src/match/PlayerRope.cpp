/*
 * Runs the string from its building in onStart through each lock with an opponent. A trigger
 * contact calls beginEntanglement, which freezes both kites and sets isPeach; from then on
 * onUpdate drains the bar while presses raise count_, and whichever finishes first calls
 * loseEntanglement or cut. Both endings clear isPeach and count_, but isWaitTime outlasts them and
 * is cleared by a timer, which is what spaces the locks. Crash zones and catches work beside the
 * fight, each with a delayed routine of its own.
 */
#include "match/PlayerRope.h"

#include <algorithm>
#include <string>

#include "match/CrashForecast.h"
#include "match/CutKiteFall.h"
#include "match/EnemyRope.h"
#include "match/HelicopterController.h"
#include "match/KitesSpawner.h"
#include "match/LockFight.h"
#include "match/MatchSounds.h"
#include "match/PlayerHealth.h"
#include "match/RopeLayout.h"
#include "match/SPGameManager.h"
#include "match/chat.h"
#include "platform/Log.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Phrases.h"
#include "platform/ui/Translations.h"
#include "platform/ui/Widgets.h"
#include "progress/Prefs.h"
#include "services/GameServices.h"

namespace key = kites::prefs::key;

namespace {

// Accepts null, so that scene objects which were not set need no test at each call.
void show(eng::GameObject* o, bool on) {
  if (o) o->setActive(on);
}

}  // namespace

// ---- the string ----

void PlayerRope::onStart() {
  isStart = true;
  HeliScript_ = gameObject().get<HelicopterController>();
  playerHealth_ = gameObject().get<PlayerHealth>();
  // Must come before layout, which places only the holders built here.
  buildString();
  gameObject().engine().after(this, kStartSeconds, [this] { isStart = false; });
  layout();  // the first physics step finds the string where it is drawn
}

eng::MaterialRef PlayerRope::threadMaterial(int32_t thread) const {
  // On null, buildString leaves the segments, the kite's end and the reel without a thread
  // material.
  if (ThreadMaterial.empty()) return nullptr;
  if (thread >= 0 && thread < static_cast<int32_t>(ThreadMaterial.size()))
    return ThreadMaterial[thread];
  eng::log::error("player string: stored ThreadTexture " + std::to_string(thread) +
                  " has no thread material; using the last one");
  return ThreadMaterial.back();
}

void PlayerRope::buildString() {
  eng::Engine& engine = gameObject().engine();
  // Holder i belongs to start point i; layout pairs the two lists by index.
  holders_.assign(points.size(), {});
  selectedThreadTex = kites::prefs::getInt(key::kThreadTexture);
  const eng::MaterialRef material = threadMaterial(selectedThreadTex);
  mainPoint = engine.findWithTag(kKitePointTag);
  for (size_t i = 0; i < points.size(); ++i) {
    eng::GameObject* holder = engine.create(kHolderName + std::to_string(i), &gameObject());
    eng::GameObject* body = engine.create("GameObject", holder);
    // Only this segment gets a collider, so it alone can touch an opponent or a crash zone.
    if (i == 0) {
      for (eng::GameObject* o : {holder, body}) {
        o->setTag(kPlayerTag);
        o->setLayer(kPlayerLayer);
      }
    }
    // The box keeps a fixed place within its holder, so layout has to move only the holder.
    body->transform().setLocalPosition({0, 1, 0});
    body->transform().setLocalScale({radius, 1, radius});
    auto& renderer = body->add<eng::MeshRenderer>();
    renderer.mesh = cubeMesh;
    renderer.thinLine = true;
    if (material) renderer.materials = {material};
    if (i == 0) body->add<eng::BoxCollider>().isTrigger = true;
    holders_[i] = holder;
  }
  if (!material) return;
  // The kite's end of the string and the thread wound on the reel show the same thread.
  if (mainPoint) {
    if (auto* r = mainPoint->get<eng::MeshRenderer>()) {
      if (r->materials.empty()) r->materials.resize(1);
      r->materials[0] = material;
    }
  }
  if (FirkiMat && FirkiMat->materials.size() >= 2 && FirkiMat->materials[1]) {
    // A copy of its own, so that no other renderer sharing the material changes.
    auto reel = std::make_shared<eng::Material>(*FirkiMat->materials[1]);
    // Only the texture is taken over; the reel's material keeps its other settings.
    reel->texture = material->texture;
    FirkiMat->materials[1] = reel;
  }
}

void PlayerRope::onUpdate() {
  if (holding_ && isPeach) {
    holdClock_ += gameObject().engine().deltaTime();
    // A long frame counts as many presses as fit in it: 0.4 s gives three, and what is left over
    // carries on to the next frame. The loop tests isPeach again because a press can cut and end
    // the lock. The small tolerance keeps rounding from delaying a press by a frame.
    while (holding_ && isPeach && holdClock_ >= kHoldTapSeconds - 1e-6) {
      holdClock_ -= kHoldTapSeconds;
      countPress();
    }
  }
  // While realFight is running the bar does not drain, so an empty bar cannot end that lock from
  // here.
  if (isPeach && !(realFight && realFight->running())) drainHealth();
  // Comes after the presses and the drain, since either may end the lock and so change the point
  // the string is drawn to.
  layout();
  if (isPeach && CrossingMark && KiteOnPech_)
    CrossingMark->transform().setPosition(KiteOnPech_->transform().position());
  warnOfCrash();
}

// Warns inside a crash zone or on the way to one. A locked kite is frozen, so the forecast is
// ignored during a lock, and the game-over menu silences the warning altogether.
void PlayerRope::warnOfCrash() {
  const bool over =
      GmScript && GmScript->GameOverMenu && GmScript->GameOverMenu->activeInHierarchy();
  const bool coming = forecast && forecast->heading() && !isPeach;
  const bool warn = (isInCollider_ || coming) && !over;
  show(CrashWarning, warn);
  // Sounds only on the frame the warning comes up, not on each frame it stays.
  if (warn && !warned_) playSound(MatchSounds::kWarn);
  warned_ = warn;
  // Forgetting the hint makes the next warning write its text again.
  if (!warn) shownHint_ = -1;
  if (!warn || !CrashHint || !HeliScript_) return;
  // The way out from what the player holds now, looked up when that changes.
  const int hint = HeliScript_->isMove() ? 0 : HeliScript_->isDheel() ? 1 : 2;
  if (hint == shownHint_) return;
  shownHint_ = hint;
  if (hint == 0)
    CrashHint->text = eng::Translations::getOr("play_hint_let_go_fly", "Let go of FLY!");
  else if (hint == 1)
    CrashHint->text = eng::Translations::getOr("play_hint_let_go_let_out", "Let go of LET OUT!");
  else
    CrashHint->text = eng::Translations::getOr("play_hint_pull_in", "Hold PULL IN to climb away!");
}

void PlayerRope::layout() {
  eng::Engine& engine = gameObject().engine();
  // During a lock the string ends at the touched segment; without one, or with an empty reference,
  // it ends at the tagged kite point.
  mainPoint = isPeach && KiteOnPech_ ? KiteOnPech_.get() : engine.findWithTag(kKitePointTag);
  if (!mainPoint) return;
  const eng::Vec3 m = mainPoint->transform().position();
  // Resizing to the same count keeps the entries, so each segment's record lasts from frame to
  // frame.
  laidOut_.resize(holders_.size());
  for (size_t i = 0; i < holders_.size() && i < points.size(); ++i) {
    eng::GameObject* holder = holders_[i].get();
    if (!holder || !points[i]) continue;
    kites::layoutRopeSegment(holder->transform(), points[i]->transform().position(), m,
                             laidOut_[i]);
  }
}

// ---- the fight ----

eng::RigidBody* PlayerRope::kiteBody() const { return gameObject().get<eng::RigidBody>(); }

// A stored 0 means on, and other values mean off.
bool PlayerRope::vibrationOn() const { return kites::prefs::getInt(key::kVibration) == 0; }

void PlayerRope::showFlightButtons(bool on) {
  for (eng::GameObject* b : MoveButtons) show(b, on);
}

void PlayerRope::refillHealth() {
  if (playerHealth_ && playerHealth_->healthSlider)
    playerHealth_->healthSlider->setValue(static_cast<float>(playerHealth_->randHealth));
}

void PlayerRope::drainHealth() {
  // By the time that passes, so a fight lasts as long at 120 frames a second as at 60;
  // game time, so a paused fight waits with the match.
  eng::Slider* bar = playerHealth_ ? playerHealth_->healthSlider : nullptr;
  if (!bar) return;
  // At 120 frames a second a frame is half a sixtieth and costs 0.45. Either way 54 health goes
  // each second, so a start health of 270 lasts 5 s.
  const double sixtieths = static_cast<double>(gameObject().engine().deltaTime()) * 60.0;
  if (sixtieths <= 0) return;
  bar->setValue(bar->value() - kDrainPerFrame * static_cast<float>(sixtieths));
  if (bar->value() <= 0) loseEntanglement();
}

void PlayerRope::onTriggerEnter(eng::BoxCollider& other) {
  eng::GameObject& o = other.gameObject();
  if (o.compareTag(kEnemyTag)) {
    // A contact refused here is not remembered: once the wait is over, a lock needs a new trigger
    // entry.
    if (!isStart && !isWaitTime) beginEntanglement(o);
  } else if (o.compareTag(kCrashTag)) {
    // The flag is read again when the delayed check runs, so leaving the zone in time saves the
    // match.
    isInCollider_ = true;
    if (vibrationOn()) gameObject().engine().device().vibrate();
    gameObject().engine().startRoutine(this, CheckForGameOver());
  }
}

void PlayerRope::onTriggerLeave(eng::BoxCollider& other) {
  if (other.gameObject().compareTag(kCrashTag)) isInCollider_ = false;
}

// Freezes both kites by making their bodies kinematic. count_ is not reset here: it relies on the
// previous fight's ending having set it to 0.
void PlayerRope::beginEntanglement(eng::GameObject& touched) {
  if (auto* body = kiteBody()) body->setKinematic(true);
  if (vibrationOn()) gameObject().engine().device().vibrate();
  isPeach = true;
  showFlightButtons(false);
  show(PeachButton, true);
  KiteOnPech_ = &touched;
  if (auto* opponent = touched.getInParent<eng::RigidBody>()) opponent->setKinematic(true);
  // Stays set for the whole lock, so that touching a second opponent cannot replace KiteOnPech_.
  isWaitTime = true;
  auto* rope = touched.getInParent<EnemyRope>();
  // The anchor is noted now because InstentiatKite needs it 7 s after a cut, when the kite itself
  // has been switched off.
  pointOfInstentiat_ = rope && rope->RopePoint ? &rope->RopePoint->gameObject() : nullptr;
  playSound(MatchSounds::kLock);
  if (GmScript) show(GmScript->CuttingText ? &GmScript->CuttingText->gameObject() : nullptr, true);
  if (CrossingMark) {
    CrossingMark->transform().setPosition(touched.transform().position());
    CrossingMark->setActive(true);
  }
  showTapsLeft();
  if (realFight) realFight->lockBegan(touched);
}

void PlayerRope::showTapsLeft() {
  // After two presses this reads "4 of 6 left"; the lower limit keeps the number from going below
  // zero.
  if (TapsText)
    TapsText->text = eng::fillMarks(
        eng::Translations::getOr("play_taps_left", "{0} of {1} left"),
        {std::to_string(std::max(0, kCutPresses - count_)), std::to_string(kCutPresses)});
}

void PlayerRope::playSound(const char* clip) {
  if (MatchSounds* sounds = MatchSounds::find(*this)) sounds->play(clip);
}

// In modes other than 0 the opponent scores and play goes on through freeAfterLoss; mode 0 ends
// the match.
void PlayerRope::loseEntanglement() {
  eng::Engine& engine = gameObject().engine();
  // The manager's reading of the stored mode, so that both agree on an unknown value.
  const int32_t mode = GmScript ? GmScript->gameMode() : kites::prefs::getInt(key::kGameMode);
  if (mode != 0) {
    if (GmScript) ++GmScript->OpScore;
    // The upper end is excluded, so the draw is 1 or 2 and the opponent answers with an emoji
    // about half the time.
    imojiNmbr_ = engine.random().range(1, 3);
    eng::log::info("opponent chat draw " + std::to_string(imojiNmbr_));
    if (imojiNmbr_ == 2 && chatScript && chatScript->OpImojiToShow) {
      const int pick = engine.random().range(0, 5);
      // With fewer than five pictures a draw past the end leaves the picture that was there.
      if (pick < static_cast<int>(chatScript->Imojies.size()))
        chatScript->OpImojiToShow->picture = chatScript->Imojies[pick];
      chatScript->OpImojiToShow->gameObject().setActive(true);
      engine.after(this, kOpponentEmojiSeconds, [this] { hideImoji(); });
    }
    playSound(MatchSounds::kLose);
    freeAfterLoss();
    return;
  }
  if (GmScript)
    GmScript->GameOver(eng::Translations::getOr("play_reason_cut", "Your kite was cut!"));
  // isWaitTime is left set on this path, so no new lock can begin behind the game-over menu.
  count_ = 0;
  isPeach = false;
  show(PeachButton, false);
  endLockMarks();
  // The match is over: the kite stays frozen and the flight buttons stay hidden. But the
  // manager ends no match while its tutorial is up, and a frozen kite with no buttons
  // would leave the player stuck: the fight is then lost without an end, as in a timed
  // match (without the opponent's point).
  if (GmScript && GmScript->GameOverMenu && !GmScript->GameOverMenu->activeInHierarchy()) {
    eng::log::info("player string: entanglement lost while the match cannot end; flying on");
    freeAfterLoss();
  }
}

void PlayerRope::freeAfterLoss() {
  // The opponent flies on, and the strings stay apart for a moment.
  if (eng::GameObject* touched = KiteOnPech_.get())
    if (auto* opponent = touched->getInParent<eng::RigidBody>()) opponent->setKinematic(false);
  isWaitTime = true;
  // The wait ends by itself after 5 s, unless a lock is on at that moment, which needs the flag
  // kept.
  gameObject().engine().after(this, kLostGraceSeconds, [this] {
    if (!isPeach) isWaitTime = false;
  });
  endLockMarks();
  isPeach = false;
  count_ = 0;
  show(PeachButton, false);
  showFlightButtons(true);
  refillHealth();
  if (auto* body = kiteBody()) body->setKinematic(false);
}

void PlayerRope::hideImoji() {
  if (chatScript && chatScript->OpImojiToShow)
    chatScript->OpImojiToShow->gameObject().setActive(false);
}

bool PlayerRope::holdToCut() { return kites::prefs::getInt(key::kHoldToCut) == 1; }

// With the option on, the press counts as the button goes down and starts the hold clock from
// zero. With it off nothing happens here, and CutButton counts the click instead.
void PlayerRope::CutPress(bool down) {
  holding_ = down && holdToCut();
  if (!holding_) return;
  pressCounted_ = true;
  holdClock_ = 0;
  countPress();
}

void PlayerRope::CutButton() {
  // The click that ends a counted hold is that hold's, not a tap of its own.
  if (pressCounted_) {
    pressCounted_ = false;
    return;
  }
  countPress();
}

void PlayerRope::countPress() {
  if (!isPeach) return;  // nothing to cut: the button only shows during an entanglement
  // A paused fight stands still: no drain, and no cut.
  if (gameObject().engine().timeScale() == 0) return;
  // The first five presses only sound and update the label; the sixth brings count_ to 6 and cuts.
  if (++count_ < kCutPresses) {
    playSound(MatchSounds::kTap);
    showTapsLeft();
    return;
  }
  cut();
}

void PlayerRope::endLockMarks() {
  show(CrossingMark, false);
  if (GmScript && GmScript->CuttingText) show(&GmScript->CuttingText->gameObject(), false);
}

// Finds the point of the string nearest to the kite and, if that is closer than kFallingClearance,
// moves the start across the string. For a string from (0,0,0) to (0,0,10) and a kite at (0,1,5),
// the nearest point is (0,0,5), away is (0,-1,0), and the kite moves 5 down to (0,-4,5), which is
// 4 clear.
eng::Vec3 PlayerRope::fallingKiteStart(eng::Vec3 kite) const {
  eng::GameObject* end = gameObject().engine().findWithTag(kKitePointTag);
  if (points.empty() || !points[0] || !end) return kite;
  const eng::Vec3 a = points[0]->transform().position(), b = end->transform().position();
  const eng::Vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // The clamp keeps the nearest point between the two ends; a string of no length uses its start
  // point and avoids dividing by zero.
  const float t = len2 > 0 ? std::clamp(glm::dot(kite - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  const eng::Vec3 closest = a + ab * t;
  if (glm::length(kite - closest) >= kFallingClearance) return kite;
  // Away from the string and downwards across it, so that the kite falls clear of it
  // rather than onto it.
  const eng::Vec3 along = len2 > 0 ? ab / std::sqrt(len2) : eng::Vec3(0, 1, 0);
  eng::Vec3 away = eng::Vec3(0, -1, 0) - along * glm::dot(eng::Vec3(0, -1, 0), along);
  // For an upright string, down has no part across it and normalizing would divide by nearly zero.
  // The z axis is at right angles to such a string and serves instead.
  if (glm::dot(away, away) < 1e-6f) away = eng::Vec3(0, 0, 1);
  away = glm::normalize(away);
  // The kite's offset along away is subtracted, so one already partly on that side moves less and
  // one on the other side moves further.
  return kite + away * std::max(0.0f, kFallingClearance - glm::dot(kite - closest, away));
}

void PlayerRope::planFall(eng::GameObject* falling, eng::Vec3 from) const {
  auto* fall = falling ? falling->get<CutKiteFall>() : nullptr;
  eng::GameObject* end = gameObject().engine().findWithTag(kKitePointTag);
  // Without a CutKiteFall, a start point or a kite point there is nothing to plan with, and the
  // falling kite is left as it was created.
  if (!fall || points.empty() || !points[0] || !end) return;
  fall->plan(from, points[0]->transform().position(), end->transform().position(),
             kFallingPathClearance, CutKiteFall::kFallSeconds);
  fall->stringStart = &points[0]->transform();
  fall->stringEnd = &end->transform();
}

// Ends a won lock: swaps the opponent for a falling copy, pays the reward and frees the controls.
// The kite is switched off rather than destroyed, and InstentiatKite asks its anchor's spawner for
// the next one.
void PlayerRope::cut() {
  eng::Engine& engine = gameObject().engine();
  eng::GameObject* touched = KiteOnPech_.get();
  if (touched) {
    if (auto* animator = touched->getInParent<eng::Animator>()) animator->setEnabled(false);
    auto* rope = touched->getInParent<EnemyRope>();
    cutKite_ = rope ? &rope->gameObject() : nullptr;
  }
  // Without a touched segment cutKite_ may still hold the kite of an earlier cut, so both are
  // tested.
  if (eng::GameObject* kite = cutKite_.get(); kite && touched) {
    if (auto* animator = kite->get<eng::Animator>()) animator->setEnabled(false);
    const EnemyRope* rope = kite->get<EnemyRope>();
    if (rope && rope->CuttedKitePrefab) {
      const eng::Vec3 start = fallingKiteStart(kite->transform().position());
      eng::GameObject* falling =
          engine.instantiate(rope->CuttedKitePrefab, start, eng::identityQuat());
      planFall(falling, start);
      falling_ = falling;
      eng::GameObject* look = falling ? falling->child(0) : nullptr;
      eng::GameObject* source = kite->child(0);
      auto* to = look ? look->get<eng::SpriteRenderer>() : nullptr;
      auto* from = source ? source->get<eng::SpriteRenderer>() : nullptr;
      // Gives the falling kite the picture of the one just cut, so that it looks like the same
      // kite.
      if (to && from) to->picture = from->picture;
    }
    if (auto* body = kite->get<eng::RigidBody>()) body->setKinematic(false);
    kite->setActive(false);
  }
  if (GmScript) {
    ++GmScript->TargetEnemy;
    GmScript->setScore(GmScript->Score() + 10);
  }
  showFlightButtons(true);
  if (HeliScript_) HeliScript_->InPeach();
  show(PeachButton, false);
  endLockMarks();
  count_ = 0;
  isPeach = false;
  refillHealth();
  playSound(MatchSounds::kCut);
  playSound(MatchSounds::kCoin);
  if (vibrationOn()) engine.device().vibrate();
  // Counted before CheckForUnlock, so that the stored total already includes this cut.
  kites::prefs::increment(key::kTotalKiteCut);
  if (auto* services = engine.findObjectOfType<GameServices>()) services->CheckForUnlock();
  engine.startRoutine(this, InstentiatKite());
}

eng::Routine PlayerRope::InstentiatKite() {
  co_await eng::WaitSeconds{kReflySeconds};
  // Cleared before the anchor is looked up, so that locks become possible again even when there is
  // no spawner to call.
  isWaitTime = false;
  if (eng::GameObject* anchor = pointOfInstentiat_.get())
    if (auto* spawner = anchor->get<KitesSpawner>()) spawner->CreateObjects();
}

eng::Routine PlayerRope::CheckForGameOver() {
  // Entering at 0 s, leaving at 1 s and returning at 2 s still ends the match at 3 s, by the first
  // entry's check.
  co_await eng::WaitSeconds{kCrashSeconds};
  // Each entry runs its own check: leaving and coming back before it runs still counts.
  if (isInCollider_ && GmScript)
    GmScript->GameOver(eng::Translations::getOr("play_reason_crash", "Your kite crashed!"));
}

// ---- catches ----

void PlayerRope::KiteCaught() {
  playSound(MatchSounds::kCatch);
  if (CaughtKiteNumbers > 0) playSound(MatchSounds::kCoin);
  // Three caught kites give 30 points. With a count of 0 the score stays the same and no coin
  // sounds, but the panel still shows.
  if (GmScript) GmScript->setScore(GmScript->Score() + CaughtKiteNumbers * 10);
  CaughtKiteNumbers = 0;
  show(KiteCollectedPanel, true);
  gameObject().engine().startRoutine(this, HideKiteCollectPanel());
}

eng::Routine PlayerRope::HideKiteCollectPanel() {
  co_await eng::WaitSeconds{kCollectedSeconds};
  show(KiteCollectedPanel, false);
}
