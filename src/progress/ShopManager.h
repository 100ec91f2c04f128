#pragma once
// The gem shop of the menu: gems buy lucky spins or coin packs. The price table is fixed
// here; the wallet takes the gems and gives the goods.
#include <cstdint>

#include "platform/Component.h"

namespace eng {
class GameObject;
}

class ShopHost;

class ShopManager : public eng::Component {
 public:
  struct Offer {
    int32_t price = 0;  // gems
    int32_t spins = 0;
    int32_t coins = 0;
  };
  static constexpr Offer kOneSpin{12, 1, 0};
  static constexpr Offer kThreeSpins{29, 3, 0};
  static constexpr int kCoinPacks = 5;
  // BuyCoinsWithGem(index), index 0 to 4.
  static constexpr Offer kCoinPack[kCoinPacks] = {
      {12, 0, 1500}, {48, 0, 4000}, {120, 0, 12000}, {240, 0, 25000}, {490, 0, 60000}};

  ShopHost* MenuScript = nullptr;  // the menu: its rectangle banner
  eng::GameObject* NotEnoughGemsPanel = nullptr;

  void Buy1LuckySpin();
  void Buy3LuckySpin();
  void BuyCoinsWithGem(int index);

 private:
  void buy(const Offer& offer);
};
