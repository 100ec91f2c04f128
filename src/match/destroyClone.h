#pragma once
// Removes its own object 7 s (game time) after it became active.
#include "platform/Component.h"

class destroyClone : public eng::Component {
 public:
  static constexpr double kLifeSeconds = 7;

  void DestroyClone();

  void onAwake() override;
};
