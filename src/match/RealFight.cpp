/*
 * Turns a lock into a timed contest of moves. lockBegan weighs threads, height and wind into one
 * edge and creates the contest; onUpdate then feeds it both sides' moves each frame until one side
 * wins, and finish passes the result on to the rope. Whether contest_ exists is the whole running
 * state, so both ways a fight ends reset it and hide the meter.
 */
#include "match/RealFight.h"

#include <string>

#include "match/EnemyRope.h"
#include "match/HelicopterController.h"
#include "match/PlayerRope.h"
#include "match/Wind.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Translations.h"
#include "platform/ui/Widgets.h"
#include "progress/Prefs.h"

namespace {

std::string words(RealFight::Word w) {
  return eng::Translations::getOr(RealFight::kWords[w].key, RealFight::kWords[w].english);
}

}  // namespace

bool RealFight::modeOn() { return kites::prefs::getInt(kites::prefs::key::kRealFight) == 1; }

void RealFight::lockBegan(eng::GameObject& touched) {
  if (!modeOn() || !rope) return;
  const eng::Vec3 me = gameObject().transform().position();
  eng::GameObject* opponent = &touched;
  // touched may sit below the object that carries the EnemyRope; height and wind are then measured
  // to that object, otherwise to touched itself.
  if (auto* r = touched.getInParent<EnemyRope>()) opponent = &r->gameObject();
  const eng::Vec3 them = opponent->transform().position();
  const float upwind = wind ? wind->along(me, them) : 0;
  const float edge =
      StringContest::edgeFor(rope->selectedThreadTex, kOpponentThread, me.y - them.y, upwind);
  contest_ = std::make_unique<StringContest>(edge);
  eng::log::info("real fight: edge " + std::to_string(edge));
  nextOpponentMove();
  if (rope->PeachButton) rope->PeachButton->setActive(false);
  if (healthBar) healthBar->setActive(false);
  for (eng::GameObject* b : fightButtons)
    if (b) b->setActive(true);
  if (edgeText) {
    // The text leaves out small leads that edgeFor is still given: a kite 1.5 higher with 0.1 of
    // upwind reads as even strings, while thread 3 and 5 higher reads "sharper thread, above
    // them".
    std::string why;
    auto add = [&why](Word w) { why += (why.empty() ? "" : ", ") + words(w); };
    if (rope->selectedThreadTex > kOpponentThread) add(kSharper);
    if (rope->selectedThreadTex < kOpponentThread) add(kWeaker);
    if (me.y > them.y + 2) add(kAbove);
    if (me.y < them.y - 2) add(kBelow);
    if (upwind > 0.2f) add(kUpwind);
    if (upwind < -0.2f) add(kDownwind);
    edgeText->text = why.empty() ? words(kEvenStrings) : why;
  }
  showMeter(true);
}

StringMove RealFight::playerMove() const {
  const bool pull = heli && heli->isKheench(), out = heli && heli->isDheel();
  // Both held cancel out and count the same as neither.
  if (pull == out) return StringMove::kWait;
  return pull ? StringMove::kPull : StringMove::kLetOut;
}

// A style the player can learn: each move held for a while and never twice in a row.
void RealFight::nextOpponentMove() {
  eng::Engine& e = gameObject().engine();
  const int step = e.random().range(1, 3);  // 1 or 2 places on from the last move
  // From kLetOut (2), a step of 1 gives 3 % 3 = kWait and a step of 2 gives 4 % 3 = kPull; a step
  // of 3 would repeat the move.
  opponentMove_ = static_cast<StringMove>((static_cast<int>(opponentMove_) + step) % 3);
  nextMoveAt_ = e.gameTime() + kStyleSeconds;
}

void RealFight::onUpdate() {
  if (!contest_) return;
  // Checked before the contest is stepped, so that no cut or loss is applied to a lock that is
  // already over.
  if (!rope || !rope->isPeach) {  // the lock ended some other way
    contest_.reset();
    showMeter(false);
    return;
  }
  eng::Engine& e = gameObject().engine();
  if (e.gameTime() >= nextMoveAt_) nextOpponentMove();
  const int result = contest_->step(playerMove(), opponentMove_, e.deltaTime());
  // Maps tension -1..1 onto the bar's 0..1: an even fight, 0, stands at 0.5.
  if (tensionBar) tensionBar->setValue((contest_->tension() + 1) * 0.5f);
  if (opponentText)
    opponentText->text = words(static_cast<Word>(kOpponentWaits + static_cast<int>(opponentMove_)));
  if (result != 0) finish(result);
}

void RealFight::finish(int result) {
  eng::log::info(std::string("real fight: ") +
                 (result > 0 ? "the opponent's string is cut" : "your string is cut") + " after " +
                 std::to_string(contest_->seconds()) + " s");
  // Reset before the rope is told, so running() is already false inside cut() and
  // loseEntanglement(). The log above needs the contest's seconds and must stay ahead of this.
  contest_.reset();
  showMeter(false);
  if (result > 0) {
    rope->cut();
  } else {
    rope->loseEntanglement();
  }
}

void RealFight::showMeter(bool on) {
  if (meter) meter->setActive(on);
  if (!on && healthBar) healthBar->setActive(true);
}
