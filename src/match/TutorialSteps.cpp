#include "match/TutorialSteps.h"

#include <cmath>

#include "match/CrashForecast.h"
#include "match/EnemyRope.h"
#include "match/HelicopterController.h"
#include "match/PlayerRope.h"
#include "match/SPGameManager.h"
#include "platform/Engine.h"
#include "platform/Transform.h"
#include "platform/Trig.h"
#include "platform/ui/Translations.h"
#include "platform/ui/Widgets.h"

namespace {

using Action = TutorialSteps::Action;
using Step = TutorialSteps::Step;

// clang-format off
const Step kCameraIn{"camera_in", "tutorial_camera_in", "Tap CAMERA to see your kite up close.", "CameraToggle", Action::kTap};
const Step kCameraOut{"camera_out", "tutorial_camera_out", "Tap CAMERA again to see the whole sky.", "CameraToggle", Action::kTap};
const Step kFly{"fly", "tutorial_fly", "Hold FLY: your kite sweeps round toward an opponent's string.", "MoveCheck", Action::kHold};
const Step kTurn{"turn", "tutorial_turn", "Let go of FLY: your kite turns over, to fly back the other way.", "MoveCheck", Action::kLetGo};
const Step kStop{"stop", "tutorial_stop", "Let go of FLY: your string lines up with theirs.", "MoveCheck", Action::kLetGo};
const Step kLetOut{"let_out", "tutorial_let_out", "Hold LET OUT: your string reaches out to theirs.", "Dheel", Action::kHold};
const Step kStopLetOut{"stop_let_out", "tutorial_stop_let_out", "Let go of LET OUT.", "Dheel", Action::kLetGo};
const Step kStopPull{"stop_pull", "tutorial_stop_pull", "Let go of PULL IN.", "Kheench", Action::kLetGo};
const Step kCut{"cut", "tutorial_cut", "The strings are locked: tap CUT six times, fast!", "CutButton", Action::kTap};
const Step kRoofs{"roofs", "tutorial_roofs", "Let go of FLY: keep clear of the roofs!", "MoveCheck", Action::kLetGo};
const Step kClimbAway{"climb_away", "tutorial_climb_away", "Hold PULL IN: climb away from the roofs.", "Kheench", Action::kHold};
const Step kWait{"wait", "tutorial_wait", "Wait for an opponent's kite to fly in.", "", Action::kNone};
const Step kDone{"done", "tutorial_done", "Well done! Catch a falling kite on your string for a bonus.", "", Action::kNone};
// clang-format on

constexpr float kSafeCrossingAbove = 3;  // a crossing this far over the roofs is worth aiming at
constexpr float kPointerGap = 52;        // from the control's edge to the arrow's centre

float wrapDegrees(float a) {
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}

}  // namespace

const char* TutorialSteps::actionName(Action a) {
  switch (a) {
    case Action::kHold:
      return "hold";
    case Action::kLetGo:
      return "let go";
    case Action::kTap:
      return "tap";
    case Action::kNone:
      break;
  }
  return "none";
}

eng::Button* TutorialSteps::control(const char* name) const {
  for (eng::Button* b : controls)
    if (b && b->gameObject().name() == name) return b;
  return nullptr;
}

bool TutorialSteps::aligned(float& error) const {
  if (!flight || !flight->RopePoint || !flight->KitePoint) return false;
  const eng::Vec3 r = flight->RopePoint->position(), k = flight->KitePoint->position();
  const float kiteAngle = eng::trig::atan2(k.y - r.y, k.x - r.x) * eng::kRad2Deg;
  const float turn = flight->climbTurn();
  bool found = false;
  float best = 1e9f;
  for (EnemyRope* enemy : gameObject().engine().findObjectsOfType<EnemyRope>()) {
    if (!enemy->gameObject().activeInHierarchy() || !enemy->RopePoint) continue;
    // Where the opponent's string, anchor to kite, passes through the player's string plane.
    const eng::Vec3 a = enemy->RopePoint->position(), b = enemy->transform().position();
    if ((a.z - r.z) * (b.z - r.z) > 0 || a.z == b.z) continue;
    const eng::Vec3 x = a + (b - a) * ((r.z - a.z) / (b.z - a.z));
    const float reach = eng::trig::hypot(x.x - r.x, x.y - r.y);
    if (reach > flight->MaxRopeDistance || x.y < flight->floorY + kSafeCrossingAbove) continue;
    const float e = wrapDegrees(eng::trig::atan2(x.y - r.y, x.x - r.x) * eng::kRad2Deg - kiteAngle);
    // A crossing the kite has to turn over for costs the couple of seconds that takes.
    const float cost = std::abs(e) + ((e > 0) == (turn > 0) ? 0 : kTurnOverDegrees);
    if (cost < best) {
      best = cost;
      error = e;
      found = true;
    }
  }
  if (!found) {
    error = 1e9f;
    return false;
  }
  // A flying kite is told to let go a little early: it flies on while the player reacts.
  const float lead = flight->isMove() ? flight->speed * std::abs(turn) * kReactSeconds : 0.0f;
  return std::abs(error) < (reaching_ ? kKeepDegrees : kAlignDegrees + lead);
}

const Step& TutorialSteps::aim() {
  float error = 0;
  const bool lined = aligned(error);
  reaching_ = lined;
  if (lined) {
    if (flight->isMove()) return kStop;
    if (flight->isKheench()) return kStopPull;
    return kLetOut;
  }
  if (flight->isDheel()) return kStopLetOut;
  if (flight->isKheench()) return kStopPull;
  if (error > 1e8f) return flight->isMove() ? kStop : kWait;
  const float turn = flight->climbTurn();
  const bool towards = (error > 0) == (turn > 0);
  // Held, a slow turn the right way still gets there; a new hold waits for a good one.
  if (towards && (std::abs(turn) > 0.5f || flight->isMove())) return kFly;
  return kTurn;
}

int TutorialSteps::controlsNow() const {
  int held = 0;
  if (flight)
    held |=
        (flight->isMove() ? 1 : 0) | (flight->isDheel() ? 2 : 0) | (flight->isKheench() ? 4 : 0);
  if (manager && manager->Cameras.size() >= 2 && manager->Cameras[1] &&
      manager->Cameras[1]->activeInHierarchy())
    held |= 8;
  return held;
}

const Step& TutorialSteps::choose() {
  if (cut_) return kDone;
  if (rope && rope->isPeach) return kCut;
  if (!cameraDone_ && manager && manager->Cameras.size() >= 2 && manager->Cameras[1]) {
    if (manager->Cameras[1]->activeInHierarchy()) {
      cameraOpened_ = true;
      return kCameraOut;
    }
    if (!cameraOpened_) return kCameraIn;
    cameraDone_ = true;
  }
  if (!flight) return kWait;
  const bool danger = (forecast && forecast->heading()) || (rope && rope->isInCollider());
  if (danger) {
    if (flight->isMove()) return kRoofs;
    if (flight->isDheel()) return kStopLetOut;
    return kClimbAway;
  }
  return aim();
}

void TutorialSteps::onUpdate() {
  eng::Engine& engine = gameObject().engine();
  if (!cut_ && manager && manager->TargetEnemy > 0) {
    cut_ = true;
    doneAt_ = engine.gameTime();
  }
  if (cut_ && engine.gameTime() - doneAt_ >= kDoneSeconds && manager) {
    manager->SkipTurorial();  // the steps are done: not shown again
    return;
  }
  const Step* next = &choose();
  // What the player did moves the steps on at once; what the world did waits until the
  // step has been read, so that the words do not flicker as the opponents fly.
  const int did = controlsNow();
  const bool urgent = next == &kCut || next == &kDone || next == &kRoofs || next == &kClimbAway;
  if (step_ && next != step_ && !urgent && did == didWhenShown_ &&
      engine.gameTime() - shownAt_ < kReadSeconds)
    next = step_;
  if (next != step_) {
    if (text) text->text = eng::Translations::getOr(next->key, next->english);
    shownAt_ = engine.gameTime();
    didWhenShown_ = did;
  }
  step_ = next;
  bob_ += engine.unscaledDeltaTime();
  point(*next);
}

void TutorialSteps::point(const Step& s) {
  if (!pointer) return;
  eng::Button* target = s.action == Action::kNone ? nullptr : control(s.control);
  const bool on = target && target->visible();
  if (pointer->gameObject().activeSelf() != on) pointer->gameObject().setActive(on);
  if (!on) return;
  // Beside a thumb button on the right (clear of what is over it), over one on the left,
  // under one at the top. The arrow points right at 0 degrees.
  const eng::Vec2 at = target->canvasPos(), size = target->size, mid = at + size * 0.5f;
  const float bounce = 8 * eng::trig::sin(bob_ * 2 * eng::kPi * 1.5f);
  eng::Vec2 centre;
  if (mid.y < eng::kCanvasHeight / 2) {
    centre = {mid.x, at.y + size.y + kPointerGap + bounce};
    pointer->rotation = 90;
  } else if (mid.x > eng::kCanvasWidth / 2) {
    centre = {at.x - kPointerGap - bounce, mid.y};
    pointer->rotation = 0;
  } else {
    centre = {mid.x, at.y - kPointerGap - bounce};
    pointer->rotation = -90;
  }
  const eng::Vec2 parent = pointer->canvasPos() - pointer->pos;
  pointer->pos = centre - parent - pointer->size * 0.5f;
}

void TutorialSteps::facts(std::vector<eng::Fact>& out) const {
  const Step& s = step_ ? *step_ : kWait;
  out.push_back({"step", std::string(s.id)});
  out.push_back({"control", std::string(s.control)});
  out.push_back({"action", std::string(actionName(s.action))});
}
