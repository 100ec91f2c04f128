#pragma once
// The one layout rule every string uses: a holder stretched so that its segment child
// (a unit cube at local (0, 1, 0)) spans exactly from p to m.
#include "platform/Math.h"

namespace eng {
class Transform;
}

namespace kites {

// Holder at (3p - m) / 2, local y scale |p - m| (x and z kept), forward looking at m with
// world up and then turned 90 degrees about its own x axis, so that its y axis runs from
// p to m. Exact only while the holder's parent has unit scale.
void layoutRopeSegment(eng::Transform& holder, eng::Vec3 p, eng::Vec3 m);

// Shortest distance between the segments a0-a1 and b0-b1.
float segmentDistance(eng::Vec3 a0, eng::Vec3 a1, eng::Vec3 b0, eng::Vec3 b1);

}  // namespace kites
