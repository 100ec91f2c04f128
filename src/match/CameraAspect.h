#pragma once
// CameraAspect: starts the scene at normal speed, and answers the back key: in a match
// it goes to the match manager (pause, resume, or leave a result with its coins banked);
// a scene with no match quits.
#include "platform/Component.h"

class CameraAspect : public eng::Component {
 public:
  void onStart() override;
  void onLateUpdate() override;  // after all other per-frame work
};
