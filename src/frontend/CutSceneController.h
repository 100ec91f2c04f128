#pragma once
// The intro: plays at normal speed and hands over to the play scene after 25 s of game
// time, or at once when skipped.
#include "platform/Component.h"

namespace eng {
class GameObject;
}

class CutSceneController : public eng::Component {
 public:
  static constexpr double kLength = 25;  // seconds of game time

  eng::GameObject* LoadingObj = nullptr;  // shown while the play scene loads

  void PlayGame();

  void onStart() override;
};
