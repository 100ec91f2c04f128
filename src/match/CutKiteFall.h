#pragma once
// How a cut kite comes down: it glides from where it was cut into the plane the player's
// string sweeps, then drifts on the breeze in over the town, sinking slowly, so that a
// player who flies their string to it can catch it. Its path is planned at the cut so
// that it starts clear of the string as it then lies: a catch is never given for nothing.
#include "platform/Component.h"
#include "platform/Math.h"

namespace eng {
class Transform;
}

class CutKiteFall : public eng::Component {
 public:
  static constexpr double kFallSeconds = 7;     // a cut kite not caught by then is gone
  static constexpr double kGlideSeconds = 1.2;  // into the string's plane
  static constexpr float kGlideBehind = 6;      // how far behind the plane the glide bows

  static constexpr float kDepthFollow = 1;  // units a second it drifts toward the string's depth

  eng::Vec3 from{0};   // where it was cut
  eng::Vec3 start{0};  // where the drift starts, in the string's plane
  eng::Vec3 drift{0};  // units a second, from the start
  float flutter = 0;   // degrees of sway, for the look
  // The player's string, anchor and end: once in, the kite drifts toward the depth the
  // string has at its distance, so that a string flown round out of its first plane still
  // sweeps through it.
  eng::Transform* stringStart = nullptr;
  eng::Transform* stringEnd = nullptr;

  static constexpr float kDriftAcross = 0.6f;                 // units a second in over the town
  static constexpr float kSink = 0.8f;                        // units a second down
  static constexpr float kShapeTop = 2, kShapeBottom = 4.4f;  // the kite and its hanging string
  static constexpr float kShapeHalfWidth = 1.8f;

  // Where the kite is `t` seconds (game time) after the cut.
  eng::Vec3 at(double t) const;
  // Plans the path from `cutAt`: it drifts in toward the middle of the sky from beside the
  // player's string (anchor to end, as it lies at the cut), on the open side of it, far
  // enough round that nothing of the falling kite comes within `clearance` of the string
  // while it stays where it is, and at the depth the string has there, so that flying
  // the string round to it catches it. `lifeSeconds` is how long the kite falls.
  void plan(eng::Vec3 cutAt, eng::Vec3 anchor, eng::Vec3 end, float clearance, double lifeSeconds);
  // Whether the falling kite's shape keeps `clearance` from a still string over its life
  // (while it glides in from behind, only clear of touching).
  bool clearOf(eng::Vec3 anchor, eng::Vec3 end, float clearance, double lifeSeconds) const;

  void onStart() override;
  void onTick() override;

 private:
  double age_ = 0;
  float depthOffset_ = 0;  // from the planned depth, toward the string's
};
