#pragma once
// The lucky wheel's words, in the player's language, turning with the wheel: each
// segment's big and small line stay on the segment they name, reading outwards from the
// hub, and fade with the wheel when it cannot be spun.
#include <vector>

#include "platform/Component.h"
#include "platform/ui/Widgets.h"

class WheelWords : public eng::Component {
 public:
  struct Segment {
    eng::Label* big = nullptr;
    eng::Label* small = nullptr;
    eng::Color ink{1, 1, 1, 1};
  };
  eng::Button* wheel = nullptr;
  // Segment k is painted k * 45 degrees clockwise from the top of the unturned wheel.
  std::vector<Segment> segments;
  // Distances of the two lines' centres from the hub, as shares of the wheel's width.
  float bigRadius = 0.305f, smallRadius = 0.24f;

  void onEnable() override { place(); }
  void onLateUpdate() override { place(); }

  // Puts every line where the wheel's current turn has taken its segment.
  void place();
};
