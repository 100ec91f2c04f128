/*
 * Binds the label to the coin balance; AddCoins credits before it emits.
 */
#include "progress/SetScore.h"

#include "progress/Wallet.h"

using kites::Wallet;

void SetScore::onAwake() { Wallet::show(Wallet::kCoins, bestScoreLabel); }

void SetScore::AddCoins() {
  Wallet::credit(Wallet::kCoins, kCoinVideoCoins);
  onRewardBanked.emit();
}
