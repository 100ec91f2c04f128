#pragma once
// The device's back key (Escape on keyboards): loads the scene named in
// ParentLeveleName, or quits when it says "Quit". With a confirmation panel set, "Quit"
// asks first: the key opens the panel, and closes it again while it is open.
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
