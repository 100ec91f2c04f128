#pragma once
// Keeps its object facing a target, with world up as up.
#include "platform/Component.h"

namespace eng {
class Transform;
}

class kiteController : public eng::Component {
 public:
  eng::Transform* Target = nullptr;

  void onUpdate() override;
};
