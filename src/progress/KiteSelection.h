#pragma once
// The kite and thread shop. For now it carries the shop's panels and the way back to
// the main panel; the kite and thread lists come with the shop itself.
#include "platform/Component.h"

namespace eng {
class GameObject;
}

class KiteSelection : public eng::Component {
 public:
  eng::GameObject* mainMenu = nullptr;
  eng::GameObject* notEnoughMenu = nullptr;       // the balance is too low
  eng::GameObject* kitePurchasedMenu = nullptr;   // a kite was unlocked
  eng::GameObject* ThreadPurchaseMenu = nullptr;  // a thread was unlocked
  eng::GameObject* ThreadShop = nullptr;          // the thread list
  eng::GameObject* parentShop = nullptr;          // the shop's outer panel
  eng::GameObject* KitesPanel = nullptr;          // the kite list
  eng::GameObject* ShopParent = nullptr;          // landing panel, hidden when a list opens
  bool isShop = false;                            // set when the menu opens the shop

  // Closes every shop panel and shows the main panel again.
  void BackToMenu();
};
