#pragma once
// The gift panel's amounts, filled in each time the panel opens. One gift unit is what
// MainMenu.CollectGift grants, so the panel and the grant read the same numbers.
#include "platform/Component.h"

namespace eng {
class Label;
}

class DailyGift : public eng::Component {
 public:
  static constexpr int kSpinsPerUnit = 1;
  static constexpr int kCoinsPerUnit = 1000;
  static constexpr int kGemsPerUnit = 30;

  eng::Label* GemsText = nullptr;
  eng::Label* coinsText = nullptr;

  void onEnable() override;
};
