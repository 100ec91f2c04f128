#pragma once
// Sees a crash coming: follows the player's kite round its anchor and, carrying its
// present turn and string speed forward, says whether it will reach a crash zone within
// a moment, in time for the player to let go or pull in.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace eng {
class Transform;
}

class CrashForecast : public eng::Component {
 public:
  struct Box {
    eng::Vec3 lo, hi;
  };
  static constexpr float kLookAheadSeconds = 2;  // the warning's lead, and a little more

  eng::Transform* anchor = nullptr;  // the string's anchor: the kite turns about it
  std::vector<Box> zones;            // the crash zones' bounds
  float kiteReach = 2.3f;            // from the kite's centre to the edge of its box

  // The kite will be in a crash zone within kLookAheadSeconds if it keeps on as it goes.
  bool heading() const { return heading_; }
  float secondsToZone() const { return secondsToZone_; }
  // Whether a point, grown by the kite's reach, lies in a zone.
  bool inZone(eng::Vec3 p) const;

  void onTick() override;
  void facts(std::vector<eng::Fact>& out) const override;

 private:
  bool hasLast_ = false;
  float lastAngle_ = 0, lastLength_ = 0;  // of the kite about the anchor, in the plane
  bool heading_ = false;
  float secondsToZone_ = 0;
};
