#pragma once
// Spins an image through a list of pictures while the opponent is being drawn; the
// draw disables it and sets the chosen picture.
#include <vector>

#include "platform/Component.h"
#include "platform/render/Picture.h"

class AvatarRoulette : public eng::Component {
 public:
  std::vector<eng::Picture> pictures;
  float interval = 0.1f;  // seconds of game time per picture

  void onEnable() override;
  void onUpdate() override;

 private:
  float elapsed_ = 0;
  size_t index_ = 0;
};
