#pragma once
// Locks the in-match controls while a menu or result panel is up, so that they cannot
// pause, steer or resume the match behind it, and hides what would show over the panel.
#include <vector>

#include "platform/Component.h"

namespace eng {
class Button;
class GameObject;
}  // namespace eng

class HudLock : public eng::Component {
 public:
  std::vector<eng::GameObject*> panels;  // any of these showing locks the controls
  std::vector<eng::Button*> controls;
  // Shown only while no panel is: tags that follow kites would poke out over a card.
  std::vector<eng::GameObject*> hidden;

  // Late, so that a panel opened anywhere in this frame locks before the next input.
  void onLateUpdate() override;
};
