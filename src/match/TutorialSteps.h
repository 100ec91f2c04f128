#pragma once
// The first level's guide: short steps that follow the kite, each naming one control and
// whether to hold it, let go of it or tap it, with an arrow on that control. It shows the
// camera button, flies the kite round until its string lines up with an opponent's, lets
// string out to reach it, has CUT tapped, and steps in when the kite heads for the roofs.
// Finishing the steps, like skipping them, stores that the tutorial was watched.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace eng {
class Button;
class Label;
class Widget;
}  // namespace eng

class CrashForecast;
class HelicopterController;
class PlayerRope;
class SPGameManager;

class TutorialSteps : public eng::Component {
 public:
  enum class Action { kNone, kHold, kLetGo, kTap };
  struct Step {
    const char* id;       // for tests and dumps: "fly", "cut"...
    const char* key;      // its words in the language files
    const char* english;  // and in the default language
    const char* control;  // the button's name, or "" for none
    Action action;
  };
  // Steps that line the string up with an opponent's: how close in angle counts, and how
  // far it may drift (the opponent flies on) while string is let out.
  static constexpr float kAlignDegrees = 4;
  static constexpr float kKeepDegrees = 9;
  static constexpr float kReactSeconds = 0.35f;  // a player's time to let go when told
  static constexpr float kTurnOverDegrees = 30;  // flying this far takes as long as turning over
  static constexpr double kDoneSeconds = 1.2;    // "Well done" shows this long
  // A step stays up at least this long, so that it can be read, unless the kite is in
  // danger or the strings lock.
  static constexpr double kReadSeconds = 0.8;

  SPGameManager* manager = nullptr;
  HelicopterController* flight = nullptr;
  PlayerRope* rope = nullptr;
  CrashForecast* forecast = nullptr;
  eng::Label* text = nullptr;          // the step's words
  eng::Widget* pointer = nullptr;      // an arrow on the step's control
  std::vector<eng::Button*> controls;  // the buttons a step may name

  const Step& step() const { return *step_; }
  static const char* actionName(Action a);

  void onUpdate() override;
  void facts(std::vector<eng::Fact>& out) const override;

 private:
  const Step& choose();
  const Step& aim();
  bool aligned(float& error) const;  // string lined up with an opponent's crossing
  void point(const Step& s);
  eng::Button* control(const char* name) const;
  int controlsNow() const;  // the flight buttons held and the view shown, as bits

  const Step* step_ = nullptr;
  bool cameraOpened_ = false, cameraDone_ = false;
  bool reaching_ = false;  // lined up and letting string out
  bool cut_ = false;
  double doneAt_ = -1;     // game time of the cut
  double shownAt_ = -1e9;  // game time the step came up
  int didWhenShown_ = 0;   // controlsNow() then
  float bob_ = 0;          // the arrow's bounce, in real time
};
