#pragma once
// Keeps its object at a fixed world offset from the kite: no smoothing, no turning.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace eng {
class GameObject;
}

class KiteFollow : public eng::Component {
 public:
  eng::Ref<eng::GameObject> myKite;  // followed through its transform; none = stay put
  eng::Vec3 offset{0};               // world-space offset from the kite

  void onUpdate() override;
};
