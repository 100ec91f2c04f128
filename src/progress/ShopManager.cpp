#include "progress/ShopManager.h"

#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Widgets.h"
#include "progress/Prefs.h"
#include "progress/SetScore.h"
#include "progress/ShopHost.h"
#include "progress/SpinWheel.h"

namespace prefs = kites::prefs;
namespace key = kites::prefs::key;

void ShopManager::Buy1LuckySpin() { buy(kOneSpin); }

void ShopManager::Buy3LuckySpin() { buy(kThreeSpins); }

void ShopManager::BuyCoinsWithGem(int index) {
  if (index < 0 || index >= kCoinPacks) return;
  buy(kCoinPack[index]);
}

void ShopManager::buy(const Offer& offer) {
  eng::Engine& engine = gameObject().engine();
  const int32_t gems = prefs::getInt(key::kGems);
  if (gems < offer.price) {
    if (NotEnoughGemsPanel) NotEnoughGemsPanel->setActive(true);
    if (MenuScript) MenuScript->ShowRectangleBanner();
    return;
  }
  SpinWheel* wheel = offer.spins > 0 ? engine.findObjectOfType<SpinWheel>(true) : nullptr;
  SetScore* wallet = offer.coins > 0 ? engine.findObjectOfType<SetScore>(true) : nullptr;
  if ((offer.spins > 0 && !wheel) || (offer.coins > 0 && !wallet)) {
    eng::log::error("gem shop: nothing in this scene can hand out the goods; no gems taken");
    return;
  }
  // The gems go first so that the one flush below carries the spend and the goods
  // together: a crash in between can neither give the goods free nor take gems for
  // nothing.
  prefs::setInt(key::kGems, gems - offer.price);
  if (wheel) wheel->GiveSpinWheels(offer.spins);
  if (wallet) {
    wallet->GiveCoins(offer.coins);  // flushes
  } else {
    prefs::flush();
  }
  if (eng::Label* gems = MenuScript ? MenuScript->gemsLabel() : nullptr)
    gems->text = std::to_string(prefs::getInt(key::kGems));
}
