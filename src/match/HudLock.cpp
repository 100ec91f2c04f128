#include "match/HudLock.h"

#include "platform/GameObject.h"
#include "platform/ui/Widgets.h"

void HudLock::onLateUpdate() {
  bool locked = false;
  for (eng::GameObject* p : panels)
    if (p && p->activeInHierarchy()) locked = true;
  for (eng::Button* b : controls)
    if (b) b->interactable = !locked;
  for (eng::GameObject* o : hidden)
    if (o && o->activeSelf() == locked) o->setActive(!locked);
}
