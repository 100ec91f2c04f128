#pragma once
// The menu that holds the shops, as the shops see it: its level list to close when a list
// of the shop opens, and its rectangle banner. The menu lives a floor above the shops and
// is found by this type.
#include "platform/Component.h"

class ShopHost : public eng::Component {
 public:
  virtual void ShopBackPress() = 0;
  virtual void ShowRectangleBanner() = 0;
};
