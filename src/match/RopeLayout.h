#pragma once
// The one layout rule every string uses: a holder stretched so that its segment child
// (a unit cube at local (0, 1, 0)) spans exactly from p to m.
#include <cstdint>

#include "platform/Math.h"

namespace eng {
class Transform;
}

namespace kites {

// Holder at (3p - m) / 2, local y scale |p - m| (x and z kept), forward looking at m with
// world up and then turned 90 degrees about its own x axis, so that its y axis runs from
// p to m. Exact only while the holder's parent has unit scale.
void layoutRopeSegment(eng::Transform& holder, eng::Vec3 p, eng::Vec3 m);

// What a segment was last laid out from: while its ends, the holder and everything above
// it stay as they were, the layout would come out the same to the bit, so it is kept.
struct RopeSegmentInputs {
  const eng::Transform* holder = nullptr;  // none: never laid out
  eng::Vec3 p{0};
  eng::Vec3 m{0};
  uint64_t laidAt = 0;  // Transform::poseClock() right after the layout
};
// layoutRopeSegment, unless nothing it reads changed since `last`; true when it ran.
bool layoutRopeSegment(eng::Transform& holder, eng::Vec3 p, eng::Vec3 m, RopeSegmentInputs& last);

// Shortest distance between the segments a0-a1 and b0-b1.
float segmentDistance(eng::Vec3 a0, eng::Vec3 a1, eng::Vec3 b0, eng::Vec3 b1);

}  // namespace kites
