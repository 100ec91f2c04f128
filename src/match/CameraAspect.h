#pragma once
// CameraAspect: starts the scene at normal speed, and quits the game at once on the back
// key.
#include "platform/Component.h"

class CameraAspect : public eng::Component {
 public:
  void onStart() override;
  void onLateUpdate() override;  // after all other per-frame work
};
