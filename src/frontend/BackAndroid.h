#pragma once
// The device's back key (Escape on keyboards): loads the scene named in
// ParentLeveleName, or, when it says "Quit", closes the topmost card, panel or screen
// (whatever carries CloseOnBack) and only with nothing left to close asks to leave
// through the confirmation panel (or quits at once when there is none).
#include <string>

#include "platform/Component.h"

namespace eng {
class GameObject;
}

class BackAndroid : public eng::Component {
 public:
  std::string ParentLeveleName = "Quit";
  eng::GameObject* ExitPanel = nullptr;  // asks before quitting; none = quit at once

  void onUpdate() override;
};
