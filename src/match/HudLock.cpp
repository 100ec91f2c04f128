/*
 * Tests the panels late in each frame, sets the buttons to match, and turns widgets off once per
 * lock, remembering them for the unlock.
 */
#include "match/HudLock.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Widgets.h"

namespace {

void undraw(eng::GameObject& o, std::vector<eng::Ref<eng::Widget>>& out) {
  for (eng::Widget* w : o.getAll<eng::Widget>())
    if (w->enabled()) {
      // Only widgets that were on are remembered, so one already off stays off after the unlock.
      w->setEnabled(false);
      out.emplace_back(w);
    }
  for (eng::Transform* child : o.transform().children()) undraw(child->gameObject(), out);
}

}  // namespace

void HudLock::onLateUpdate() {
  bool locked = false;
  for (eng::GameObject* p : panels)
    if (p && p->activeInHierarchy()) locked = true;
  for (eng::Button* b : controls)
    if (b) b->interactable = !locked;
  if (locked && undrawn_.empty()) {
    for (eng::GameObject* o : hidden)
      if (o) undraw(*o, undrawn_);
  } else if (!locked) {
    for (const eng::Ref<eng::Widget>& w : undrawn_)
      if (w) w->setEnabled(true);
    undrawn_.clear();
  }
}
