#pragma once
// Runs a falling cut kite: caught when it touches the player's string, gone 7 s (game
// time) after it appeared otherwise.
#include "match/CutKiteFall.h"
#include "platform/Component.h"

class DestroyCutKite : public eng::Component {
 public:
  static constexpr double kLifeSeconds = CutKiteFall::kFallSeconds;

  bool isCatch() const { return isCatch_; }

  void onAwake() override;  // starts the removal timer, once
  void onTriggerEnter(eng::BoxCollider& other) override;

 private:
  bool isCatch_ = false;
};
