#include "match/RopeLayout.h"

#include "platform/Transform.h"

namespace kites {

void layoutRopeSegment(eng::Transform& holder, eng::Vec3 p, eng::Vec3 m) {
  const eng::Vec3 position = (3.0f * p - m) / 2.0f;
  const eng::Vec3 scale = holder.localScale();
  holder.setPosition(position);
  holder.setLocalScale({scale.x, glm::length(p - m), scale.z});
  // Built from scratch each time: a zero-length segment must not keep turning.
  holder.setRotation(eng::lookRotation(m - position, eng::kUp) * eng::angleAxis(90, eng::kRight));
}

}  // namespace kites
