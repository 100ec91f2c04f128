#pragma once
// Locks the in-match controls while a menu or result panel is up, so that they cannot
// pause, steer or resume the match behind it, and hides what would show over the panel.
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace eng {
class Button;
class GameObject;
class Widget;
}  // namespace eng

class HudLock : public eng::Component {
 public:
  std::vector<eng::GameObject*> panels;  // any of these showing locks the controls
  std::vector<eng::Button*> controls;
  // Drawn only while no panel is up: tags that follow kites and the first level's guide
  // bar would poke out over a card's edge. They keep running, only undrawn.
  std::vector<eng::GameObject*> hidden;

  // Late, so that a panel opened anywhere in this frame locks before the next input.
  void onLateUpdate() override;

 private:
  std::vector<eng::Ref<eng::Widget>> undrawn_;  // what the lock turned off, to turn on again
};
