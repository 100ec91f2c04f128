#include "progress/KiteSelection.h"

#include "platform/GameObject.h"

namespace {
void show(eng::GameObject* o, bool on) {
  if (o) o->setActive(on);
}
}  // namespace

void KiteSelection::BackToMenu() {
  show(KitesPanel, false);
  show(ThreadShop, false);
  show(kitePurchasedMenu, false);
  show(ThreadPurchaseMenu, false);
  show(mainMenu, true);
  show(parentShop, false);
}
