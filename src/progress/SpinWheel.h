#pragma once
// The lucky wheel of the menu: each spin held ("Spin") turns the wheel 20 to 29 steps of
// 45 degrees, slowing towards the end, and the segment it stops on pays coins, an extra
// spin, the next locked kite or thread, or nothing. The wheel keeps its angle between
// spins, so each spin starts where the last one stopped.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace eng {
class AudioSource;
class Button;
class Label;
}  // namespace eng

class AchievementCheck;

class SpinWheel : public eng::Component {
 public:
  struct Prize {
    enum Kind { kNothing, kCoins, kExtraSpin, kKite, kThread } kind = kNothing;
    int32_t coins = 0;
  };
  // What a stop at `angle` degrees pays; anything but the eight segments pays nothing.
  static Prize prizeAt(int angle);
  // Nearest integer, halves to the even neighbour (10.5 -> 10, 11.5 -> 12).
  static int roundHalfEven(double v);

  // [0] the turning sound (looped), [1] a special prize, [2] a coin prize.
  std::vector<std::string> spinWheelSounds;
  eng::Label* SpinLeftText = nullptr;       // follows the spins held
  eng::Ref<AchievementCheck> gameServices;  // found by type when missing
  eng::Button* SpinWheelButton = nullptr;   // the wheel; its picture is what turns
  std::vector<eng::Button*> spinControls;   // other buttons that start a spin, kept in step
  // Ways off the wheel panel: not interactable while the wheel turns, so a paid spin
  // always reaches its prize before the scene can be left.
  std::vector<eng::Button*> blockWhileSpinning;

  void StartSpin();
  void GiveSpinWheels(int Spins);

  bool spinning() const { return !spinAllowed; }
  int finalAngleDegrees() const { return finalAngle; }
  int lastSteps() const { return randomvalue; }

  void onAwake() override;
  void onUpdate() override;

 private:
  eng::Routine Spin();
  void turn();  // one step of 45 degrees
  void setSpinnable(bool on);

  int randomvalue = 0;        // steps of the current spin
  float timeInterval = 0.1f;  // pause after each step, seconds of game time
  bool spinAllowed = true;
  int finalAngle = 0;  // degrees after the last spin
  int32_t SpinLeft = 0;
  eng::AudioSource* audioSource = nullptr;
  // The angle is whole steps, so a read-back can never round to 360 and pay nothing.
  int steps_ = 0;  // 0..7
};
