#include "progress/ShopManager.h"

#include "platform/GameObject.h"
#include "progress/Prefs.h"
#include "progress/ShopHost.h"
#include "progress/Wallet.h"

using kites::Wallet;

void ShopManager::Buy1LuckySpin() { buy(kOneSpin); }

void ShopManager::Buy3LuckySpin() { buy(kThreeSpins); }

void ShopManager::BuyCoinsWithGem(int index) {
  if (index < 0 || index >= kCoinPacks) return;
  buy(kCoinPack[index]);
}

void ShopManager::buy(const Offer& offer) {
  // The gems and the goods reach the disk together: a crash in between can neither give
  // the goods free nor take gems for nothing.
  kites::prefs::FlushTogether together;
  if (!Wallet::spend(Wallet::kGems, offer.price)) {
    if (NotEnoughGemsPanel) NotEnoughGemsPanel->setActive(true);
    if (MenuScript) MenuScript->ShowRectangleBanner();
    return;
  }
  if (offer.spins > 0) Wallet::credit(Wallet::kSpins, offer.spins);
  if (offer.coins > 0) Wallet::credit(Wallet::kCoins, offer.coins);
}
