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

bool RealFight::modeOn() { return kites::prefs::getInt(kites::prefs::key::kRealFight) == 1; }

void RealFight::lockBegan(eng::GameObject& touched) {
  if (!modeOn() || !rope) return;
  const eng::Vec3 me = gameObject().transform().position();
  eng::GameObject* opponent = &touched;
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
    std::string why;
    auto add = [&why](const char* key, const char* w) {
      why += (why.empty() ? "" : ", ") + eng::Translations::getOr(key, w);
    };
    if (rope->selectedThreadTex > kOpponentThread) add("fight_edge_sharper", "sharper thread");
    if (rope->selectedThreadTex < kOpponentThread) add("fight_edge_weaker", "weaker thread");
    if (me.y > them.y + 2) add("fight_edge_above", "above them");
    if (me.y < them.y - 2) add("fight_edge_below", "below them");
    if (upwind > 0.2f) add("fight_edge_upwind", "upwind");
    if (upwind < -0.2f) add("fight_edge_downwind", "downwind");
    edgeText->text =
        why.empty() ? eng::Translations::getOr("fight_edge_even", "even strings") : why;
  }
  showMeter(true);
}

StringMove RealFight::playerMove() const {
  const bool pull = heli && heli->isKheench(), out = heli && heli->isDheel();
  if (pull == out) return StringMove::kWait;
  return pull ? StringMove::kPull : StringMove::kLetOut;
}

// A style the player can learn: each move held for a while and never twice in a row.
void RealFight::nextOpponentMove() {
  eng::Engine& e = gameObject().engine();
  const int step = e.random().range(1, 3);  // 1 or 2 places on from the last move
  opponentMove_ = static_cast<StringMove>((static_cast<int>(opponentMove_) + step) % 3);
  nextMoveAt_ = e.gameTime() + kStyleSeconds;
}

void RealFight::onUpdate() {
  if (!contest_) return;
  if (!rope || !rope->isPeach) {  // the lock ended some other way
    contest_.reset();
    showMeter(false);
    return;
  }
  eng::Engine& e = gameObject().engine();
  if (e.gameTime() >= nextMoveAt_) nextOpponentMove();
  const int result = contest_->step(playerMove(), opponentMove_, e.deltaTime());
  if (tensionBar) tensionBar->setValue((contest_->tension() + 1) * 0.5f);
  if (opponentText) {
    const std::string move = stringMoveName(opponentMove_);  // "pulls", "lets out", "waits"
    std::string key = "fight_opponent_" + move;
    if (key.find(' ') != std::string::npos) key[key.find(' ')] = '_';
    opponentText->text = eng::Translations::getOr(key, "Opponent " + move);
  }
  if (result != 0) finish(result);
}

void RealFight::finish(int result) {
  eng::log::info(std::string("real fight: ") +
                 (result > 0 ? "the opponent's string is cut" : "your string is cut") + " after " +
                 std::to_string(contest_->seconds()) + " s");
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
